/*
 * Reads and writes the settings file through a stack of open write batches. With no batch open,
 * IniWriteString replaces the file at once; otherwise it appends to the newest batch, and reads
 * replay every gathered write over the file text so they see pending values. A batch's destructor
 * commits, either into the batch below it or as one file write when it is the outermost. Failed
 * writes go to the installed handler, else to standard error.
 */
#include "data/Unitini.h"

#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/IntConv.h"
#include "platform/PrivateProfile.h"

#include <cstdio>
#include <utility>

const char* const kSettingsFileName = "vostrane.ini";

SjisString IniFileName;

namespace {

IniFailureHandler& FailureHandler() {
    static IniFailureHandler handler;
    return handler;
}

// The writes of each open batch, the outermost first; the last one gathers.
std::vector<std::vector<ProfileWrite>*>& OpenBatches() {
    // Holds pointers to the writes_ of live batches; batches must end in the reverse order they
    // began, since each destructor pops the top entry.
    static std::vector<std::vector<ProfileWrite>*> batches;
    return batches;
}

void ReportFailedWrite() {
    static const SjisString kFailed = Utf8ToSjis("書込みに失敗しました");
    const SjisString message = kFailed + "\r" + PathForMessage(IniFileName);
    if (FailureHandler()) {
        FailureHandler()(message);
    } else {
        std::fprintf(stderr, "%s\n", SjisToUtf8(message).c_str());
    }
}

// The file as the gathered writes of every open batch will leave it.
std::string GatheredText() {
    // Outer batches replay first, so a later inner write wins: outer key=1 then inner key=2 reads
    // back 2.
    std::string text = ReadProfileText(IniFileName);
    for (const std::vector<ProfileWrite>* writes : OpenBatches())
        for (const ProfileWrite& write : *writes)
            text = ProfileUpdate(text, write.Section, write.Key, write.Value);
    return text;
}

} // namespace

SjisString IniReadString(const SjisString& section, const SjisString& key, const SjisString& def) {
    if (OpenBatches().empty()) return ReadProfileString(IniFileName, section, key, def);
    return ProfileLookup(GatheredText(), section, key, def);
}

IniImage::IniImage()
    : image_(OpenBatches().empty() ? ReadProfileImage(IniFileName) : ProfileImage(GatheredText())) {}

SjisString IniImage::Read(const SjisString& section, const SjisString& key, const SjisString& def) const {
    return image_.Lookup(section, key, def);
}

void IniWriteString(const SjisString& section, const SjisString& key, const SjisString& value) {
    if (!OpenBatches().empty()) {
        OpenBatches().back()->push_back({section, key, value});
    } else if (!WriteProfileString(IniFileName, section, key, value)) {
        ReportFailedWrite();
    }
}

IniWriteBatch::IniWriteBatch() : depth_(OpenBatches().size()) {
    OpenBatches().push_back(&writes_);
}

IniWriteBatch::~IniWriteBatch() {
    Commit();
    // Commit runs before the pop so an inner batch still finds its outer one at depth_ - 1.
    OpenBatches().pop_back();
}

void IniWriteBatch::Commit() {
    if (writes_.empty()) return;
    // The writes are taken out before writing, so a failure is reported once and the writes are
    // not retried.
    const std::vector<ProfileWrite> writes = TakeWrites();
    if (depth_ > 0) {
        std::vector<ProfileWrite>& outer = *OpenBatches()[depth_ - 1];
        outer.insert(outer.end(), writes.begin(), writes.end());
    } else if (!WriteProfileStrings(IniFileName, writes)) {
        ReportFailedWrite();
    }
}

std::vector<ProfileWrite> IniWriteBatch::TakeWrites() {
    return std::exchange(writes_, {});
}

void SetIniFailureHandler(IniFailureHandler handler) {
    FailureHandler() = std::move(handler);
}

bool IniStrToBool(const SjisString& text) {
    // Only an exact "1" or a four-letter "true" in any case counts: " 1" and "yes" give false.
    if (text == "1") return true;
    if (text.size() != 4) return false;
    SjisString upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper == "TRUE";
}

SjisString BoolToIniStr(bool value) {
    return value ? "TRUE" : "FALSE";
}

int32_t DigitsToInt(const SjisString& text) {
    // Every non-digit is dropped, the minus sign too: "a-1b2" gives 12.
    SjisString digits;
    for (char c : text)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return 0;
    return StrToInt(digits);
}
