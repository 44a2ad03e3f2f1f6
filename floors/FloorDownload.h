#pragma once

#include "floors/DownloadProgress.h"
#include "shell/Feature.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrano {

// "发送楼层配置": the total ("20"), then the display floors ("21"), then the heights ("22"),
// each block sent when the sensor acknowledges the one before. The table and the total are
// checked at the click and taken as they are then: what goes out is what was checked, whatever
// the user edits, imports or generates while the chain runs.
class FloorDownload : public Feature {
public:
    explicit FloorDownload(TForm1& form);

    void Button22Click();
    void Button8Click();
    // The display floors and the heights of `count` floors from `firstIndex` of the table
    // taken at the click, as one block. False when the block did not go out.
    bool sendlc(int firstIndex, int count);
    bool sendheight(int firstIndex, int count);

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Edit, Edit65);
    VELTRANO_CONTROL(Button, Button22);
    VELTRANO_CONTROL(Button, Button8);
    VELTRANO_CONTROL(Edit, Edit70);
    VELTRANO_CONTROL(Edit, Edit77);
    VELTRANO_CONTROL(Edit, Edit78);
    // Names the row and the column of an entry that cannot be sent.
    VELTRANO_CONTROL(Grid, AdvStringGrid1);

private:
    // What the chain sends: the total and the words of the first `total` rows.
    struct Snapshot {
        int total = 0;
        std::vector<std::uint16_t> displayFloors;
        std::vector<std::uint16_t> heights;
    };

    // The first `total` rows can go out as they are, and are taken; otherwise the user is
    // told which entry to correct.
    bool TableFits(int total);
    bool SendBlock(const std::vector<std::uint16_t>& words, std::uint16_t firstRegister, int first,
                   int count, std::string_view code, std::string_view step);

    std::optional<Snapshot> snapshot_;

    // Shown from the total's write to the end of the chain.
    DownloadProgress progress_;
};

} // namespace veltrano
