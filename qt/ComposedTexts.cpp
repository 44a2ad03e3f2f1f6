#include "qt/ComposedTexts.h"

#include <QtGlobal>

#include <array>

namespace veltrano {

namespace {

// Grouped by the part of the model that composes them.
constexpr std::array kPatterns = {
    // the port group and the reply watch
    QT_TRANSLATE_NOOP("ComposedText", " 串口号:%1   状态:已开启  波特率:%2"),
    QT_TRANSLATE_NOOP("ComposedText", " 串口号:%1  状态:关闭"),
    QT_TRANSLATE_NOOP("ComposedText", "串口已断开（%1）"),
    QT_TRANSLATE_NOOP("ComposedText", "无应答（地址%1，%2）"),
    QT_TRANSLATE_NOOP("ComposedText", "设备拒绝请求（功能码%1，异常码%2）"),
    // the baud-rate scan
    QT_TRANSLATE_NOOP("ComposedText", "波特率 = (%1)，查询成功！"),
    // files
    QT_TRANSLATE_NOOP("ComposedText", "文件未能保存：%1"),
    QT_TRANSLATE_NOOP("ComposedText", "文件未能读取：%1"),
    // the floor download
    QT_TRANSLATE_NOOP("ComposedText", "发送楼层配置中止：%1未发出，%2"),
    // the floor table, its files and the sensor's copy
    QT_TRANSLATE_NOOP("ComposedText", "物理层超出范围（允许范围：0-%1）"),
    QT_TRANSLATE_NOOP("ComposedText", "物理层%1：%2“%3”不是整数"),
    QT_TRANSLATE_NOOP("ComposedText", "物理层%1：%2“%3”超出范围（%4到%5）"),
    QT_TRANSLATE_NOOP("ComposedText", "物理层%1：%2为空"),
    QT_TRANSLATE_NOOP("ComposedText", "楼层序列只有%1层，少于总层数%2，请先生成序列"),
    QT_TRANSLATE_NOOP("ComposedText", "第%1行：%2"),
    QT_TRANSLATE_NOOP("ComposedText", "文件大于%1 MB，未读取"),
    QT_TRANSLATE_NOOP("ComposedText", "表头应为%1"),
    QT_TRANSLATE_NOOP("ComposedText", "应有3个字段，实有%1个"),
    QT_TRANSLATE_NOOP("ComposedText", "%1不是整数"),
    QT_TRANSLATE_NOOP("ComposedText", "%1超出范围（%2到%3）"),
    QT_TRANSLATE_NOOP("ComposedText", "%1应为%2"),
    QT_TRANSLATE_NOOP("ComposedText", "楼层超过%1层，不能存为楼层表"),
    QT_TRANSLATE_NOOP("ComposedText", "楼层超过%1层"),
    QT_TRANSLATE_NOOP("ComposedText", "设备楼层表有%1处不同"),
};

} // namespace

std::span<const char* const> ComposedTextPatterns() {
    return kPatterns;
}

} // namespace veltrano
