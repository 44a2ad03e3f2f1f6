#pragma once

#include "curves/CurveRecorder.h"
#include "device/BaudScan.h"
#include "device/BusAddress.h"
#include "device/LiveStatus.h"
#include "device/Version.h"
#include "device/WorkingParameters.h"
#include "floors/DeviceTableCheck.h"
#include "floors/FloorDownload.h"
#include "floors/FloorReadBack.h"
#include "floors/FloorTable.h"
#include "floors/FloorTableFiles.h"
#include "floors/TotalFloors.h"
#include "shell/Unit1.h"

namespace veltrano {

// The tool's logic put together: the main window and every feature bound to it. This list of
// members is the one list of features; the application, the tests, the fuzzers and the
// benchmarks all make the tool through it. Each feature binds its own events and decoders
// when it is made, so the order below is the order they are registered in.
class ServiceTool {
public:
    ServiceTool(TComm& comm, Dialogs& dialogs, PortEnumerator& ports)
        : form(comm, dialogs, ports) {}
    ServiceTool(const ServiceTool&) = delete;
    ServiceTool& operator=(const ServiceTool&) = delete;

    TForm1 form;
    LiveStatus liveStatus{form};
    WorkingParameters workingParameters{form};
    Version version{form};
    BusAddress busAddress{form};
    BaudScan baudScan{form};
    FloorTable floorTable{form};
    TotalFloors totalFloors{form};
    FloorDownload floorDownload{form};
    FloorReadBack floorReadBack{form};
    FloorTableFiles floorTableFiles{form, floorTable};
    DeviceTableCheck deviceTableCheck{form};
    // Every status reading kept over time, for the curves window.
    CurveRecorder liveCurves{liveStatus.ReadingShown};
};

} // namespace veltrano
