#pragma once

#include "shell/Feature.h"

namespace veltrano {

// The sensor's floor table as read back into AdvStringGrid2 ("设备配置信息："), checked
// against the floor table: "导出…" and "与楼层表比较" in the grid's context menu. The compare
// marks every cell of the sensor's copy that differs; the marks go as soon as either table
// changes.
class DeviceTableCheck : public Feature {
public:
    explicit DeviceTableCheck(TForm1& form);

    void ExportDeviceTable();
    void CompareWithFloorTable();

    // The controls it works with, by their designed names.
    VELTRANO_CONTROL(Grid, AdvStringGrid1);
    VELTRANO_CONTROL(Grid, AdvStringGrid2);

private:
    void ForgetComparison();

    bool marked_ = false;
};

} // namespace veltrano
