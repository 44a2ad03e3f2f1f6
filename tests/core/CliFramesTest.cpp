#include "cli/SensorClient.h"
#include "support/FormFixture.h"

namespace veltrano::testing {
namespace {

// A line that records what the program sends and answers each request with a well-formed
// reply of zeros (a read) or the usual acknowledgement (a write).
class RecordingLine : public cli::Line {
public:
    std::optional<TMybuf> Exchange(const TMybuf& frame, const cli::ExpectedReply&) override {
        sent.push_back(frame);
        if (silent)
            return std::nullopt;
        const auto function = static_cast<FunctionCode>(frame[1]);
        if (function == FunctionCode::ReadHolding) {
            const auto quantity = static_cast<std::uint8_t>(frame[5]);
            TMybuf reply = {frame[0], frame[1], static_cast<std::uint8_t>(2 * quantity)};
            reply.resize(reply.size() + 2u * quantity, 0);
            // The total-floors register, read alone.
            if (frame[2] == 0 && frame[3] == 0 && quantity == 1)
                reply[4] = floorCount;
            return Sealed(reply);
        }
        if (function == FunctionCode::WriteSingle)
            return frame;
        return Sealed({frame[0], frame[1], frame[2], frame[3], frame[4], frame[5]});
    }
    void Reopen(int baudRate) override { rates.push_back(baudRate); }

    std::vector<TMybuf> sent;
    std::vector<int> rates;
    bool silent = false;
    std::uint8_t floorCount = 0;
};

// Every command of veltrano-cli sends the bytes the window sends for the same job.
class CliFramesTest : public FormFixture {
protected:
    // What the window wrote for the clicks, forgotten afterwards.
    std::vector<TMybuf> WindowSends(const std::function<void()>& clicks) {
        comm.written.clear();
        clicks();
        return std::exchange(comm.written, {});
    }
    // Each click once the line is free: the window sends one request at a time, and a click
    // would otherwise wait for the deadline of the one before.
    void Click(Button& button) {
        PassDeadline();
        UserClick(button);
    }
    // The window's acknowledgement of what it just sent, to drive its floor download on.
    void Acknowledge() {
        const TMybuf& sent = comm.written.back();
        comm.Receive(sent[1] == 0x06 ? sent : Sealed({sent[0], sent[1], sent[2], sent[3], 0, 0}));
    }

    RecordingLine line;
    cli::SensorClient sensor{line, 0x01};
};

TEST_F(CliFramesTest, ReadsAreTheWindows) {
    sensor.Version();
    EXPECT_EQ(line.sent, WindowSends([&] { Click(tool.version.Button26); }));
    line.sent.clear();

    sensor.Status();
    EXPECT_EQ(line.sent, WindowSends([&] { Click(tool.liveStatus.Button7); }));
    line.sent.clear();

    sensor.Parameters();
    EXPECT_EQ(line.sent, WindowSends([&] {
                  auto& params = tool.workingParameters;
                  for (Button* read :
                       {&params.Button16, &params.Button17, &params.Button15, &params.Button25})
                      Click(*read);
              }));
}

TEST_F(CliFramesTest, ParameterWritesAreTheWindows) {
    auto& params = tool.workingParameters;
    cli::ParameterChanges changes;
    changes.detectionMode = 1;
    changes.displayMode = 0;
    changes.thresholdMax = -5;
    changes.thresholdMin = 5;
    changes.doorDetection = true;
    changes.stuckDetection = false;
    changes.limitDetection = true;
    sensor.Apply(changes);
    EXPECT_EQ(line.sent, WindowSends([&] {
                  params.cbb_moshi.SetItemIndex(1);
                  Click(params.Button2);
                  params.ComboBox3.SetItemIndex(0);
                  Click(params.Button11);
                  params.Edit11.SetText("-5");
                  params.Edit18.SetText("5");
                  Click(params.Button10);
                  params.CheckBox3.SetChecked(true);
                  params.CheckBox5.SetChecked(true);
                  Click(params.Button24);
              }));
}

// A change of one threshold reads both first, as the window shows both before it writes them.
TEST_F(CliFramesTest, APartialGroupIsReadBeforeItIsWritten) {
    cli::ParameterChanges changes;
    changes.thresholdMax = 20;
    sensor.Apply(changes);
    ASSERT_EQ(line.sent.size(), 5u) << "the four reads of the parameters, then the write";
    auto& params = tool.workingParameters;
    EXPECT_EQ(line.sent.back(), WindowSends([&] {
                                    params.Edit11.SetText("20");
                                    params.Edit18.SetText("0"); // as the sensor holds it
                                    Click(params.Button10);
                                }).back());
}

TEST_F(CliFramesTest, AddressAndRateRequestsAreTheWindows) {
    auto& bus = tool.busAddress;
    sensor.QueryAddress();
    sensor.SetAddress(0x02);
    sensor.SetBaudRateCode(7);
    EXPECT_EQ(line.sent, WindowSends([&] {
                  Click(bus.Button4);
                  form.Edit3.SetText("01");
                  bus.Edit4.SetText("01");
                  bus.Edit6.SetText("02");
                  Click(bus.Button5);
                  bus.ComboBox1.SetItemIndex(7);
                  Click(bus.Button6);
              }));
}

TEST_F(CliFramesTest, TheScanProbesAsTheWindowDoes) {
    line.silent = true;
    EXPECT_EQ(cli::ScanBaudRates(line, {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}),
              std::nullopt);
    EXPECT_EQ(line.rates, (std::vector<int>{1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}));
    ports.ports = std::vector<std::string>{"ttyUSB0"};
    form.FormCreate();
    const auto window = WindowSends([&] {
        Click(tool.baudScan.Button12);
        for (int tick = 0; tick < 7; ++tick)
            form.RunEvent([&] { tool.baudScan.Timer_baut.Tick(); });
    });
    EXPECT_EQ(line.sent, window);
}

TEST_F(CliFramesTest, TheFloorTableTravelsAsInTheWindow) {
    // The window's table from -1 to 2 without a floor 0, heights 30: -1, 1, 2 and 0, 30, 30.
    auto& table = tool.floorTable;
    table.Edit63.SetText("-1");
    table.Edit64.SetText("2");
    table.Edit16.SetText("30");
    table.CheckBox2.SetChecked(true);
    Click(table.Button21);

    sensor.WriteFloors({{-1, 1, 2}, {0, 30, 30}});
    EXPECT_EQ(line.sent, WindowSends([&] {
                  Click(tool.floorDownload.Button22);
                  Acknowledge();
                  Acknowledge();
              }));
    line.sent.clear();

    // The program reads the count and then that many floors; the window as Edit17 says.
    sensor.Floors();
    ASSERT_EQ(line.sent.size(), 1u) << "a sensor with no floors has nothing more to read";
    EXPECT_EQ(line.sent, WindowSends([&] { Click(tool.floorReadBack.Button19); }));
    line.sent.clear();

    line.floorCount = 3;
    sensor.Floors();
    EXPECT_EQ(line.sent, WindowSends([&] {
                  auto& readBack = tool.floorReadBack;
                  Click(readBack.Button19);
                  readBack.Edit17.SetText("3");
                  Click(readBack.Button20);
                  Click(readBack.Button23);
              }));
}

} // namespace
} // namespace veltrano::testing
