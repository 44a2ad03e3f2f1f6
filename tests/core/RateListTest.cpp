// The line rates: the window's two rate lists, the order of the baud-rate scan and the code a
// rate change sends all follow one list, the sensor's, written here once.
#include "support/FormFixture.h"

#include <string>
#include <vector>

namespace veltrano::testing {
namespace {

// Slowest first; the index of each rate is the sensor's code for it.
const std::vector<std::string> kSensorRates = {"1200",  "2400",  "4800",  "9600",
                                               "19200", "38400", "57600", "115200"};

using LineRatesTest = FormFixture;

TEST_F(LineRatesTest, BothRateListsHoldTheSensorsRatesInCodeOrder) {
    EXPECT_EQ(form.cbb_Baud.Items(), kSensorRates);
    EXPECT_EQ(tool.busAddress.ComboBox1.Items(), kSensorRates);
}

TEST_F(LineRatesTest, TheScanTriesEveryRateInTurn) {
    comm.open = false;
    ports.ports = std::vector<std::string>{"ttyUSB0"};
    form.FormCreate();
    std::vector<std::string> opened;
    std::vector<std::string> shown;
    const auto probed = [&] {
        opened.push_back(std::to_string(comm.baudRate));
        shown.push_back(form.cbb_Baud.Text());
    };
    UserClick(tool.baudScan.Button12);
    probed();
    for (std::size_t tick = 1; tick < kSensorRates.size(); ++tick) {
        form.RunEvent([&] { tool.baudScan.Timer_baut.Tick(); });
        probed();
    }
    EXPECT_EQ(opened, kSensorRates);
    EXPECT_EQ(shown, kSensorRates);
    EXPECT_EQ(comm.written.size(), kSensorRates.size()) << "one probe a rate";
}

TEST_F(LineRatesTest, ARateChangeSendsTheSensorsCodeOfTheRate) {
    for (std::size_t code = 0; code < kSensorRates.size(); ++code) {
        SCOPED_TRACE(kSensorRates[code]);
        comm.written.clear();
        PassDeadline();
        tool.busAddress.ComboBox1.SetText(kSensorRates[code]);
        UserClick(tool.busAddress.Button6);
        ASSERT_EQ(comm.written.size(), 1u);
        const TMybuf& frame = comm.written[0];
        ASSERT_EQ(frame.size(), 8u);
        EXPECT_EQ(TMybuf(frame.begin(), frame.begin() + 6),
                  (TMybuf{0x01, 0x06, 0x00, 0x11, 0x00, static_cast<std::uint8_t>(code)}));
    }
}

} // namespace
} // namespace veltrano::testing
