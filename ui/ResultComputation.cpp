/*
 * Turns what the player types on the result dialog into the values the dialog shows and stores.
 * Judgement counts become a note total and whole-percent shares that sum to 100. Percentages,
 * counts or a typed rate each become a rate and a skill through CalcRateFromPercents,
 * CalcRateFromCounts and CalcSkillFromRate. Each Compute function fills only the LiveResult parts
 * its input determines, and sets Failed when those calculations throw AppError, so the caller
 * applies only what is present. The remaining helpers decide how a skill change is shown, which
 * input mode is stored and how a comment is flattened for storage.
 */
#include "ui/ResultComputation.h"

#include "data/DataUnit.h"
#include "data/NumberText.h"
#include "data/SkillCmp.h"
#include "data/TextHelpers.h"
#include "platform/AppError.h"
#include "platform/IntConv.h"

#include <algorithm>
#include <utility>

namespace {

// The range the percentage fields accept: negative differences and overlarge shares land on its
// ends.
int32_t ClampPercent(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kPercentFieldMax));
}

// A share of the total in whole percent: the ratio times 100, formed in
// extended precision and truncated, so 29 of 100 gives 28.
int32_t TruncPercent(int32_t part, int32_t total) {
    return TruncScaled(SafeRatio(part, total), 100);
}

// The order in which the first `count` of `candidates` receive remainder
// points: the pairs (1st, 2nd), (1st, 3rd), (2nd, 3rd) are compared and
// exchanged when the first count is smaller. Not a stable sort: counts 1, 1, 2
// give MISS, POOR, GOOD.
std::array<int, 3> RemainderOrder(const Judgements& counts, const std::array<int, 3>& candidates, int count) {
    std::array<int, 3> order = candidates;
    static constexpr std::pair<int, int> kPairs[] = {{0, 1}, {0, 2}, {1, 2}};
    for (auto [a, b] : kPairs)
        if (b < count && counts[order[a]] < counts[order[b]]) std::swap(order[a], order[b]);
    return order;
}

// Raises each listed judgement by one point while points remain.
void RaiseInOrder(Judgements& percents, const Judgements& counts, int32_t& rest, bool onlyZeroShares) {
    std::array<int, 3> candidates{};
    int n = 0;
    // Only GOOD, POOR and MISS (indices 2 to 4) with at least one note can take a remainder point.
    // With onlyZeroShares set, only those whose share truncated to 0 qualify, so a judgement that
    // happened is lifted off 0% first.
    for (int j = 2; j <= 4; ++j)
        if (counts[j] > 0 && (!onlyZeroShares || percents[j] == 0)) candidates[n++] = j;
    const std::array<int, 3> order = RemainderOrder(counts, candidates, n);
    // At most one point goes to each candidate, so one call raises at most three.
    for (int i = 0; i < n && rest > 0; ++i) {
        ++percents[order[i]];
        --rest;
    }
}

} // namespace

CountShares SharesFromCounts(const Judgements& counts) {
    CountShares shares;
    int64_t notes = 0;
    // MAX COMBO (index 5) is not a note of its own and stays out of the total, though it still
    // gets a share below.
    for (int j = 0; j < 5; ++j)
        notes += counts[j];
    shares.Total = static_cast<int32_t>(std::clamp<int64_t>(notes, 0, kCountFieldMax));
    const int32_t total = shares.Total;

    Judgements& p = shares.Percents;
    p[0] = ClampPercent(TruncPercent(counts[0], total));
    // GREAT's share is the cumulative share of PERFECT and GREAT less PERFECT's, so the two
    // together lose only one truncation.
    p[1] = ClampPercent(int64_t{TruncPercent(counts[0] + counts[1], total)} - p[0]);
    for (int j = 2; j < 6; ++j)
        p[j] = ClampPercent(TruncPercent(counts[j], total));

    // Example: counts 1, 1, 1, 0, 0 give a total of 3 and shares 33, 33 (66 − 33) and 33, so rest
    // is 1. No counted judgement has a zero share, so the first pass raises nothing, and the
    // second gives the point to GOOD, making 34.
    int32_t rest = 100 - p[0] - p[1] - p[2] - p[3] - p[4];
    if (rest > 0) RaiseInOrder(p, counts, rest, true);
    if (rest > 0) RaiseInOrder(p, counts, rest, false);
    return shares;
}

LiveResult ComputeFromPercents(const Judgements& percents, const SjisString& levelText, bool halfRate) {
    LiveResult out;
    const SjisString level = TrimText(levelText);
    // A blank level leaves every part empty, and the caller changes nothing.
    if (level.empty()) return out;
    try {
        double rate = CalcRateFromPercents(percents[0], percents[1], percents[2], percents[3], percents[4],
                                           percents[5]);
        if (halfRate) rate /= 2;
        // PendingRate keeps the rate in hundredths of a percent, and RateField keeps the whole
        // percent the rate field shows.
        out.PendingRate = TruncScaled(rate, 100);
        out.RateField = ClampPercent(TruncToInt64(static_cast<long double>(rate)));
        out.Skill = TruncToInt32(static_cast<long double>(CalcSkillFromRate(StrToInt(level), rate)));
    } catch (const AppError&) {
        out.Failed = true;
    }
    return out;
}

LiveResult ComputeFromCounts(const Judgements& counts, const SjisString& levelText, bool halfRate) {
    LiveResult out;
    const CountShares shares = SharesFromCounts(counts);
    out.Total = shares.Total;
    out.Percents = shares.Percents;
    try {
        const double fraction = CalcRateFromCounts(counts[0], counts[1], counts[2], counts[3], counts[4],
                                                   counts[5], shares.Total);
        double rate = fraction * 100.0; // rounded to double, unlike the truncations below
        if (halfRate) rate /= 2;
        out.PendingRate = TruncScaled(rate, 100);
        out.RateField = ClampPercent(TruncToInt64(static_cast<long double>(rate)));
        const SjisString level = TrimText(levelText);
        // Unlike the other two functions, total, shares and rate are filled before the level is
        // looked at, so counts update them even with no level.
        if (level.empty()) return out;
        // Level "0" gives 0 skill without calling CalcSkillFromRate.
        out.Skill = level == "0"
                        ? 0
                        : TruncToInt32(static_cast<long double>(CalcSkillFromRate(StrToInt(level), rate)));
    } catch (const AppError&) {
        out.Failed = true;
    }
    return out;
}

LiveResult ComputeFromRate(int32_t typedRate, const SjisString& levelText, bool halfRate) {
    LiveResult out;
    const SjisString level = TrimText(levelText);
    if (level.empty()) return out;
    int32_t rate = typedRate;
    // With half rate on, a typed rate above 50 is lowered to 50 and only then written back.
    // Otherwise RateField stays empty and the field keeps what was typed.
    if (halfRate && rate > 50) {
        rate = 50;
        out.RateField = rate;
    }
    // Whole percent to hundredths: 87 becomes 8700.
    out.PendingRate = rate * 100;
    try {
        out.Skill = level == "0"
                        ? 0
                        : TruncToInt32(static_cast<long double>(CalcSkillFromRate(StrToInt(level), rate)));
    } catch (const AppError&) {
        out.Failed = true;
    }
    return out;
}

DeltaView SkillDeltaView(double skill, double storedSkill, bool onlyIfRaised) {
    const double delta = skill - storedSkill;
    // A raise always enables OK. A drop or no change enables it only when onlyIfRaised is off.
    if (delta > 0) return {"+" + FormatFixed2(delta), DeltaLook::Up, true};
    if (delta < 0) return {FormatFixed2(delta), DeltaLook::Down, !onlyIfRaised};
    return {"---", DeltaLook::Plain, !onlyIfRaised};
}

int32_t StoredInputMode(int32_t marker, bool halfRate) {
    // A half-rate result is always stored as rate input. A marker that names none of the three
    // modes, such as 0, also falls back to rate.
    if (halfRate) return InputRate;
    if (marker == InputRate || marker == InputPercents || marker == InputCounts) return marker;
    return InputRate;
}

SjisString CommentForStorage(const SjisString& typed) {
    SjisString text = typed;
    // A comment of 100 bytes or more gets a trailing space before the filtering below.
    if (text.size() >= 100) text += ' ';
    SjisString out;
    out.reserve(text.size());
    // CR, LF and TAB never occur as the second byte of a double-byte character.
    for (char c : text) {
        // CR becomes one space, TAB becomes four, and LF is dropped: "a\r\nb" becomes "a b".
        if (c == '\r') {
            out += ' ';
        } else if (c == '\t') {
            out += "    ";
        } else if (c != '\n') {
            out += c;
        }
    }
    return out;
}
