#pragma once

#include "link/Com_Unit.h"
#include "link/PortEnumerator.h"
#include "shell/Dialogs.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltrano::testing {

// A serial port that records what is written and lets a test deliver chunks.
class FakeComm : public TComm {
public:
    void SetPortName(std::string name) override { portName = std::move(name); }
    void SetBaudRate(int rate) override { baudRate = rate; }
    int BaudRate() const override { return baudRate; }
    void Open() override;
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }
    void Write(std::span<const std::uint8_t> block) override;
    TMybuf TakeInput() override { return std::exchange(unreadInput, {}); }

    // Delivers a chunk as the port's reader would, on the calling thread.
    void Receive(const TMybuf& chunk) const { DeliverChunk(chunk); }
    void LoseDevice();

    std::string portName;
    int baudRate = 0;
    bool open = false;
    bool failNextOpen = false;
    int openCount = 0;
    std::vector<TMybuf> written; // blocks that reached an open port
    TMybuf unreadInput;          // bytes come in but not yet a chunk
};

struct ShownMessage {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
};

class RecordingDialogs : public Dialogs {
public:
    void ShowMessage(const std::string& text, const std::string& caption,
                     MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    void ShowError(const std::string& text) override { errors.push_back(text); }
    // Gives `fileToOpen`, refused as too large as a real dialog would refuse it.
    OpenedFile OpenFile(const FileChoice& choice, std::size_t mostBytes) override;
    // Keeps what is saved in `savedFile`, unless `saveError` makes the save fail or
    // `cancelSave` the user cancel.
    SavedFile SaveFile(const FileChoice& choice, const FileContent& content) override;

    std::vector<ShownMessage> messages;
    std::vector<std::string> errors;

    std::vector<FileChoice> fileDialogs; // every file dialog shown, oldest first
    OpenedFile fileToOpen;
    bool cancelSave = false;
    std::optional<std::string> saveError;
    std::optional<std::string> savedFile;
};

class FixedPortList : public PortEnumerator {
public:
    std::optional<std::vector<std::string>> ListPorts() override { return ports; }
    std::optional<std::vector<std::string>> ports = std::vector<std::string>{};
};

// Bytes from a text of hex pairs, for readable test data: Bytes("01 03 02 01 02").
TMybuf Bytes(const std::string& hexPairs);

// The frame with its CRC-16/MODBUS appended, low byte first, for replies a test varies.
TMybuf Sealed(TMybuf frame);

} // namespace veltrano::testing
