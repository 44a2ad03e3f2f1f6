#pragma once

#include <QRegularExpression>
#include <QTranslator>

#include <vector>

namespace veltrano {

// The English of the tool: the Qt layer's own texts (translations/veltrano_en.ts, kept up to
// date by lupdate) and the window model's texts (translations/window_model_en.ts), looked up
// in the context kWindowContext. The model also composes texts from its words and values
// ("无应答（地址01，9600）"); those are matched against the patterns of ComposedTexts.h and
// given in English with their values put in, each value itself translated where it is one of
// the model's words ("第5行：层高不是整数" gives "Line 5: Height is not an integer").
class EnglishTranslator : public QTranslator {
    Q_OBJECT

public:
    static constexpr const char* kWindowContext = "Window";
    static constexpr const char* kAccessibleNameContext = "WindowAccessibleName";
    static constexpr const char* kColumnTitleContext = "WindowColumnTitle";

    // Loads both translations from the resources; false when one is missing.
    bool Load();

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    struct Pattern {
        QRegularExpression chinese; // the whole text, a group for each value
        QList<int> order;           // the number of each group's placeholder
        QString english;
        qsizetype words = 0; // characters of the model's own words
    };

    // A text of the window model in English, or an empty text when it has none.
    QString WindowText(const QString& text) const;
    QString Composed(const QString& text) const;

    QTranslator own_;
    std::vector<Pattern> patterns_;
};

} // namespace veltrano
