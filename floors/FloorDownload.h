#pragma once

#include "floors/DownloadProgress.h"
#include "shell/Feature.h"

#include <string>
#include <vector>

namespace veltrano {

// "发送楼层配置": the total ("20"), then the display floors ("21"), then the heights ("22"),
// each block sent when the sensor acknowledges the one before.
class FloorDownload : public Feature {
public:
    explicit FloorDownload(TForm1& form);

    void Button22Click();
    void Button8Click();
    // The display floors and the heights of `count` floors from `firstIndex`, as one block.
    void sendlc(int firstIndex, int count);
    void sendheight(int firstIndex, int count);

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Edit, Edit65);
    VELTRANO_CONTROL(Button, Button22);
    VELTRANO_CONTROL(Button, Button8);
    VELTRANO_CONTROL(Edit, Edit70);
    VELTRANO_CONTROL(Edit, Edit77);
    VELTRANO_CONTROL(Edit, Edit78);

private:
    // The first `total` rows can go out as they are; otherwise the user is told which entry
    // to correct.
    bool TableFits(int total);
    void SendBlock(const std::vector<std::string>& entries, std::uint16_t firstRegister, int first,
                   int count, std::string_view code);

    // Shown from the total's write to the end of the chain.
    DownloadProgress progress_;
};

} // namespace veltrano
