/*
 * Backs the serial port and dialog fakes. A test sets the public fields that decide the answers,
 * runs the code under test and then reads from the same object what was recorded. Bytes and Sealed
 * build the frames it feeds in.
 */
#include "support/Fakes.h"

#include "support/BitwiseCrc.h"

#include <sstream>

namespace veltrano::testing {

void FakeComm::Open() {
    if (open)
        throw CommError(kPortAlreadyOpenText);
    // The failure is used up by one attempt, and openCount counts successful opens only.
    if (failNextOpen) {
        failNextOpen = false;
        throw CommError(kPortOpenFailedText);
    }
    open = true;
    ++openCount;
}

void FakeComm::Write(std::span<const std::uint8_t> block) {
    if (open)
        written.emplace_back(block.begin(), block.end());
}

void FakeComm::LoseDevice() {
    // Closed before the report, so whatever the report sets off already finds the port closed.
    open = false;
    ReportPortLost();
}

OpenedFile RecordingDialogs::OpenFile(const FileChoice& choice, std::size_t mostBytes) {
    fileDialogs.push_back(choice);
    OpenedFile opened = fileToOpen;
    if (opened.outcome == OpenedFile::Outcome::Read && opened.content.size() > mostBytes) {
        opened.outcome = OpenedFile::Outcome::TooLarge;
        opened.content.clear();
    }
    return opened;
}

SavedFile RecordingDialogs::SaveFile(const FileChoice& choice, const FileContent& content) {
    fileDialogs.push_back(choice);
    SavedFile saved;
    if (cancelSave)
        return saved;
    std::string written;
    // The content is produced before saveError is looked at, so a failing save still runs the
    // producer; a cancelled one does not.
    content([&written](std::string_view piece) { written += piece; });
    if (saveError) {
        saved.outcome = SavedFile::Outcome::Failed;
        saved.error = *saveError;
        return saved;
    }
    savedFile = std::move(written);
    saved.outcome = SavedFile::Outcome::Saved;
    return saved;
}

TMybuf Bytes(const std::string& hexPairs) {
    TMybuf bytes;
    std::istringstream in(hexPairs);
    std::string pair;
    while (in >> pair)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16)));
    return bytes;
}

TMybuf Sealed(TMybuf frame) {
    // For 01 03 00 03 00 1C the CRC is 0x03B4, so B4 and then 03 are appended.
    const std::uint16_t crc = BitwiseCrc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    return frame;
}

} // namespace veltrano::testing
