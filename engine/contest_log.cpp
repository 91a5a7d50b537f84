// The contest log and its indexes.
#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>

#include "engine/contest_log.h"

#include "engine/scoring.h"

namespace {

// Exact texts of both call and band; SlotOf uses it to confirm a slot whose stored hash already
// matched, so different keys with equal hashes are told apart.
bool SameCallBand(const StoredQso& q, std::string_view call, std::string_view band) {
    return q.record.m_call == call && q.record.m_band == band;
}

// The first Grow makes 2^6 = 64 slots, room for 32 chains before the table must double.
constexpr unsigned kFirstBits = 6;  // 64 slots

}  // namespace

// ---- QsoPool ----------------------------------------------------------------

QsoHandle QsoPool::Add(CInfo record) {
    QsoHandle h;
    // A freed place is used again before any fresh one, last freed first. The handle is popped
    // only after the QSO is built in it, so a throwing constructor leaves it listed.
    if (!m_free.empty()) {
        h = m_free.back();
        new (Place(h)) StoredQso(std::move(record));
        m_free.pop_back();
        return h;
    }
    // kNoQso marks "no QSO" in chains and slots, so it must never be handed out as a handle.
    if (m_fresh == kNoQso) throw std::length_error("too many QSOs");
    h = m_fresh;
    // The top bits of a handle pick its block. For example, handle 1024 with one block (handles
    // 0..1023) needs a second block.
    if ((h >> kBlockBits) >= m_blocks.size()) {
        // Reserving room for every place of all blocks, the new one included, means Free's
        // push_back never reallocates. It comes before the block is added, so a throw here changes
        // nothing.
        m_free.reserve((m_blocks.size() + 1) << kBlockBits);  // Free never fails
        // `new Block` without parentheses leaves the bytes unzeroed, so a block's pages are
        // touched only as places are used.
        m_blocks.push_back(std::unique_ptr<Block>(new Block));  // not zeroed: touched as used
    }
    new (Place(h)) StoredQso(std::move(record));
    ++m_fresh;
    return h;
}

// The place's memory stays in its block; only the QSO is destroyed.
void QsoPool::Free(QsoHandle h) {
    Place(h)->~StoredQso();
    m_free.push_back(h);
}

// Nothing is destroyed here: the owner must Free every live QSO first, as ContestLog::Clear does.
// Fresh handles then start again at 0 in the kept blocks.
void QsoPool::Reset() {
    m_free.clear();
    m_fresh = 0;
}

// ---- CallBandChains ---------------------------------------------------------

uint32_t CallBandChains::HashOf(std::string_view call, std::string_view band) {
    // size_t is 32 bits in the 32-bit Windows build: widen before mixing.
    const uint64_t c = std::hash<std::string_view>{}(call);
    const uint64_t b = std::hash<std::string_view>{}(band);
    // The call's hash is multiplied by a large odd constant and mixed with the band's hash and
    // shifted call bits, so one call on two bands, or two calls on one band, give different
    // results.
    const uint64_t h = (c * 0x9E3779B97F4A7C15ull) ^ (b + 0x7F4A7C159E3779B9ull + (c << 6) + (c >> 2));
    // Folding the high half into the low half lets all 64 bits affect the 32-bit hash kept in
    // slots and QSOs.
    return static_cast<uint32_t>(h ^ (h >> 32));
}

// Reached only once the table has slots: Head and Unlink return on an empty table, and Link makes
// room first. With m_bits 6 the shift is 58, giving a slot from 0 to 63.
size_t CallBandChains::HomeOf(uint32_t hash) const {
    // Fibonacci hashing: the top bits of the product pick the slot.
    return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> (64 - m_bits));
}

// Linear probing from the home slot, wrapping through the mask. Because the table is at most half
// used, a free slot always ends the walk. The stored hash is compared before the strings, so most
// mismatches cost no string compare.
size_t CallBandChains::SlotOf(uint32_t hash, std::string_view call, std::string_view band) const {
    const size_t mask = m_slots.size() - 1;
    for (size_t i = HomeOf(hash);; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.head == kNoQso || (s.hash == hash && SameCallBand(m_pool[s.head], call, band))) return i;
    }
}

QsoHandle CallBandChains::Head(std::string_view call, std::string_view band) const {
    // Also covers a table that was never grown, whose empty m_slots would give no valid mask.
    if (m_used == 0) return kNoQso;
    return m_slots[SlotOf(HashOf(call, band), call, band)].head;
}

// Old slots are swapped out and reinserted by their stored hash alone. Their keys are already
// distinct, so no record is read and no strings are compared.
void CallBandChains::Grow() {
    std::vector<Slot> old;
    old.swap(m_slots);
    m_bits = old.empty() ? kFirstBits : m_bits + 1;
    m_slots.assign(size_t{1} << m_bits, Slot());
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.head == kNoQso) continue;
        size_t i = HomeOf(s.hash);
        while (m_slots[i].head != kNoQso) i = (i + 1) & mask;
        m_slots[i] = s;
    }
}

void CallBandChains::MakeRoom() {
    // This keeps the table at most half used after one more chain. For example, with 64 slots and
    // 32 used, (33) * 2 = 66 > 64, so it grows to 128. On an empty table, 2 > 0 makes the first 64
    // slots. It may grow even when the QSO will join an existing chain.
    if ((m_used + 1) * 2 > m_slots.size()) Grow();
}

void CallBandChains::Link(QsoHandle h) {
    // Making room first means the slot found below stays valid and nothing after it can throw.
    MakeRoom();
    StoredQso& q = m_pool[h];
    q.next = kNoQso;
    Slot& s = m_slots[SlotOf(q.callBandHash, q.record.m_call, q.record.m_band)];
    if (s.head == kNoQso) {
        s.hash = q.callBandHash;
        s.head = h;
        // A lone QSO is both head and tail, so its prev names itself.
        q.prev = h;
        ++m_used;
        return;
    }
    StoredQso& head = m_pool[s.head];
    // Reaching the tail through head.prev makes an append O(1), however long the chain.
    const QsoHandle tail = head.prev;
    m_pool[tail].next = h;
    q.prev = tail;
    head.prev = h;
}

// There are three cases: a member after the head, the head with followers, and the only member,
// which frees the slot.
void CallBandChains::Unlink(QsoHandle h) {
    if (m_used == 0) return;
    StoredQso& q = m_pool[h];
    size_t i = SlotOf(q.callBandHash, q.record.m_call, q.record.m_band);
    Slot& s = m_slots[i];
    if (s.head == kNoQso) return;
    StoredQso& head = m_pool[s.head];
    if (h != s.head) {
        m_pool[q.prev].next = q.next;
        if (q.next != kNoQso) m_pool[q.next].prev = q.prev;
        else head.prev = q.prev;  // q was the tail
        q.prev = q.next = kNoQso;
        return;
    }
    if (q.next != kNoQso) {
        // The new head inherits the old head's prev, which is the tail.
        m_pool[q.next].prev = q.prev;  // the tail
        s.head = q.next;
        q.prev = q.next = kNoQso;
        return;
    }
    q.prev = kNoQso;
    // The chain is gone: free its slot, moving back every later entry of the
    // run that may sit in it, so that no probe stops early.
    const size_t mask = m_slots.size() - 1;
    // This is a backward shift over the run after hole i. An entry at j moves into the hole when
    // it is at least as far from its home as from the hole. For example, with hole 10 and an entry
    // at 12 whose home is 10, 2 >= 2, so it moves and the hole becomes 12. An entry at 13 with
    // home 13 gives 0 >= 1 and stays.
    for (size_t j = (i + 1) & mask; m_slots[j].head != kNoQso; j = (j + 1) & mask) {
        const size_t home = HomeOf(m_slots[j].hash);
        if (((j - home) & mask) >= ((j - i) & mask)) {
            m_slots[i] = m_slots[j];
            i = j;
        }
    }
    m_slots[i] = Slot();
    --m_used;
}

void CallBandChains::Clear() {
    // m_bits and the slot count are kept, so the next log starts without regrowing.
    std::fill(m_slots.begin(), m_slots.end(), Slot());
    m_used = 0;
}

// ---- ContestLog -------------------------------------------------------------

const ContestLog::BandCounts* ContestLog::CountsOf(std::string_view band) const {
    for (const BandCounts& b : m_bandCounts)
        if (b.band == band) return &b;
    return nullptr;
}

ContestLog::BandCounts& ContestLog::CountsFor(const ShortText& band) {
    // The lookup is shared with the const overload; the const_cast only returns to the object this
    // non-const method may change.
    if (const BandCounts* known = CountsOf(band)) return const_cast<BandCounts&>(*known);
    BandCounts fresh;
    fresh.band = band;
    // Each new band takes a fresh number from the log-wide counter, so no two bands share a
    // multsRevision.
    fresh.score.multsRevision = ++m_multsRevisions;
    // push_back may reallocate, so pointers to other bands' counts taken before this call must not
    // be used after it.
    m_bandCounts.push_back(std::move(fresh));
    return m_bandCounts.back();
}

namespace {

// Takes `id` out of an ascending list of ids (it is there).
template <typename T, typename IdOf>
void EraseId(std::vector<T>& list, uint32_t id, IdOf idOf) {
    auto at = std::lower_bound(list.begin(), list.end(), id,
                               [&](const T& entry, uint32_t wanted) { return idOf(entry) < wanted; });
    // The erase happens only when the id is actually present.
    if (at != list.end() && idOf(*at) == id) list.erase(at);
}

uint32_t Itself(uint32_t id) { return id; }

}  // namespace

void ContestLog::Count(const StoredQso& q, int delta) {
    const CInfo& r = q.record;
    BandCounts* counts = const_cast<BandCounts*>(CountsOf(r.m_band));
    if (!counts) {
        // Counting out on a band that was never made does nothing.
        if (delta < 0) return;
        counts = &CountsFor(r.m_band);
    }
    const Text country = r.m_country;
    auto it = counts->countries.find(country);
    if (delta > 0) {
        const bool fresh = it == counts->countries.end();
        // A new entity is inserted first so that CountScore can reserve in its lists. If that
        // throws, it is erased again, leaving at most the empty band.
        if (fresh) it = counts->countries.emplace(country, EntityCounts()).first;
        try {
            CountScore(*counts, it->second, q, 0);  // room for what counting in adds
        } catch (...) {
            if (fresh) counts->countries.erase(it);
            throw;
        }
        // `all` is raised only after every reservation succeeded, so the increments below cannot
        // throw.
        ++it->second.all;
    } else if (it == counts->countries.end()) {
        return;  // never counted in
    }
    // Every area field that is set counts (a record normally has one).
    const int fields[] = {r.m_areaJA, r.m_areaK, r.m_areaVE, r.m_areaVK};
    for (int f = 0; f < 4; ++f)
        if (fields[f] >= 0 && fields[f] <= 9) counts->areas[f][fields[f]] += delta;
    CountScore(*counts, it->second, q, delta);
    // The entity is erased after CountScore, which still uses it->second, and only when its last
    // stored QSO has left.
    if (delta < 0 && --it->second.all <= 0) counts->countries.erase(it);
    ++m_revision;
}

// delta 0 only makes room for counting `q` in (and may throw); +1 and -1
// count it in and out and never throw once room was made.
void ContestLog::CountScore(BandCounts& counts, EntityCounts& entity, const StoredQso& q, int delta) {
    const CInfo& r = q.record;
    BandScore& score = counts.score;
    // Dupes are summed over every QSO with a call, scoring or not.
    if (!r.m_call.empty()) score.dupes += r.m_dupe * delta;
    if (!QsoCounts(r)) return;
    const int pointsClass = static_cast<int>(PointsClassOf(r, m_ownCountry, m_ownContinent));
    int digit = -1;
    const AreaField field = AreaFieldOf(r, digit);
    std::vector<uint32_t>* area =
        field != AreaField::None && digit >= 0 && digit <= 9 ? &counts.scoringAreas[static_cast<int>(field)][digit]
                                                               : nullptr;
    std::vector<double>& times = m_times[pointsClass];
    const double time = r.m_time.Days();
    const bool timed = !std::isnan(time);
    // Every container that a +1 will grow gets room for one more element, so the later push_back
    // and insert cannot reallocate or throw.
    if (delta == 0) {
        entity.scoring.reserve(entity.scoring.size() + 1);
        if (area) area->reserve(area->size() + 1);
        counts.scoring.reserve(counts.scoring.size() + 1);
        if (timed) times.reserve(times.size() + 1);
        return;
    }
    bool firstsChanged = false;
    if (delta > 0) {
        // The QSO counted in is the latest in log order: its id goes last.
        firstsChanged = entity.scoring.empty() || (area && area->empty());
        score.entities += entity.scoring.empty();
        entity.scoring.push_back(q.id);
        if (area) {
            score.areas[static_cast<int>(field)] += area->empty();
            area->push_back(q.id);
        }
        counts.scoring.emplace_back(q.id, static_cast<uint8_t>(pointsClass));
        // upper_bound keeps the vector ascending and puts an equal time after the copies already
        // there.
        if (timed) times.insert(std::upper_bound(times.begin(), times.end(), time), time);
    } else {
        // A removal changes the firsts only when q was the front of the entity's list or the
        // area's list.
        firstsChanged = (!entity.scoring.empty() && entity.scoring.front() == q.id) ||
                        (area && !area->empty() && area->front() == q.id);
        EraseId(entity.scoring, q.id, Itself);
        score.entities -= entity.scoring.empty();
        if (area) {
            EraseId(*area, q.id, Itself);
            score.areas[static_cast<int>(field)] -= area->empty();
        }
        EraseId(counts.scoring, q.id, [](const std::pair<uint32_t, uint8_t>& e) { return e.first; });
        if (timed) {
            auto at = std::lower_bound(times.begin(), times.end(), time);
            // Only one equal copy is erased; which one does not matter, since the values are the
            // same.
            if (at != times.end() && *at == time) times.erase(at);
        }
    }
    score.qsos += delta;
    score.byClass[pointsClass] += delta;
    m_scoringQsos += delta;
    if (firstsChanged) score.multsRevision = ++m_multsRevisions;
}

void ContestLog::ScoreFor(const Text& ownCountry, const Text& ownContinent) {
    if (ownCountry == m_ownCountry && ownContinent == m_ownContinent) return;
    m_ownCountry = ownCountry;
    m_ownContinent = ownContinent;
    // Every QSO counted again against the new station, in log order.
    m_bandCounts.clear();
    for (std::vector<double>& times : m_times) times.clear();
    m_scoringQsos = 0;
    // Counting in log order appends ids ascending, as the lists require.
    for (QsoHandle h : m_records) Count(m_pool[h], +1);
    ++m_revision;
}

const ContestLog::BandScore* ContestLog::ScoreOf(std::string_view band) const {
    const BandCounts* counts = CountsOf(band);
    return counts ? &counts->score : nullptr;
}

int ContestLog::LastScoringClass(std::string_view band) const {
    const BandCounts* counts = CountsOf(band);
    // The scoring list is in id order, so its back is the band's last scoring QSO in log order.
    return counts && !counts->scoring.empty() ? counts->scoring.back().second : -1;
}

void ContestLog::MultsInLogOrder(std::string_view band, TextList& mults, TextList (&areaKeys)[4]) const {
    mults.clear();
    for (TextList& keys : areaKeys) keys.clear();
    const BandCounts* counts = CountsOf(band);
    if (!counts) return;
    // (first id, 0 entity / 1 area, which): an entity comes before the area
    // of the same QSO.
    struct First {
        uint32_t id;
        int kind;
        const Text* entity;
        int field, digit;
    };
    std::vector<First> firsts;
    // The +40 covers the 4 by 10 area lists.
    firsts.reserve(counts->countries.size() + 40);
    for (const auto& entry : counts->countries)
        if (!entry.second.scoring.empty()) firsts.push_back({entry.second.scoring.front(), 0, &entry.first, 0, 0});
    for (int f = 0; f < 4; ++f)
        for (int d = 0; d < 10; ++d)
            if (!counts->scoringAreas[f][d].empty()) firsts.push_back({counts->scoringAreas[f][d].front(), 1, nullptr, f, d});
    // Sorting by first id, then by kind, puts a QSO's entity before its area.
    std::sort(firsts.begin(), firsts.end(),
              [](const First& a, const First& b) { return a.id != b.id ? a.id < b.id : a.kind < b.kind; });
    mults.reserve(firsts.size());
    for (const First& first : firsts) {
        if (first.kind == 0) {
            mults.push_back(*first.entity);
            continue;
        }
        Text key = AreaKey(static_cast<AreaField>(first.field), first.digit);
        areaKeys[first.field].push_back(key);
        mults.push_back(std::move(key));
    }
}

ContestLog::RateCounts ContestLog::Rates(double reference) const {
    // The age never grows with the time (RateAgeMinutes), and a time whose
    // age is no number (the reference itself when it is endless, or any time
    // when the reference is no number) lies where the times already fall out
    // of the windows: each window holds the times from some point on.
    RateCounts out;
    for (int c = 0; c < 3; ++c) {
        const std::vector<double>& times = m_times[c];
        // partition_point needs the old times first. The times ascend and age never grows with
        // time, so times whose age is not below the bound form a prefix, and the suffix is
        // counted. For example, ages 90, 45 and 5 give from(60) = 2 and from(10) = 1.
        auto from = [&](double below) {
            return static_cast<int>(times.end() - std::partition_point(times.begin(), times.end(), [&](double t) {
                                        return !(RateAgeMinutes(reference, t) < below);
                                    }));
        };
        out.hour[c] = from(60);
        out.ten[c] = from(10);
    }
    return out;
}

void ContestLog::Append(CInfo record) {
    // Room first, so that once the record is linked nothing can fail.
    if (m_records.size() == m_records.capacity()) m_records.reserve(std::max<size_t>(64, 2 * m_records.capacity()));
    m_chains.MakeRoom();
    // If this throws, nothing has changed yet.
    const QsoHandle h = m_pool.Add(std::move(record));
    StoredQso& stored = m_pool[h];
    stored.id = m_nextId++;
    // The hash is kept with the QSO, so the chains never hash its strings again.
    stored.callBandHash = CallBandChains::HashOf(stored.record.m_call, stored.record.m_band);
    try {
        Count(stored, +1);
    } catch (...) {
        // A failed count gives the place back; the QSO was not yet linked or listed.
        m_pool.Free(h);
        throw;
    }
    m_chains.Link(h);
    m_records.push_back(h);
}

size_t ContestLog::IndexOf(uint32_t id) const {
    // The ids in m_records ascend because records are appended with growing ids and removals keep
    // the order.
    auto at = std::lower_bound(m_records.begin(), m_records.end(), id,
                               [this](QsoHandle h, uint32_t wanted) { return m_pool[h].id < wanted; });
    return static_cast<size_t>(at - m_records.begin());
}

void ContestLog::RemoveAt(size_t index) {
    // An index out of range is ignored.
    if (index >= m_records.size()) return;
    const QsoHandle h = m_records[index];
    // Unlink and Count read the record's call, band and hash, so both come before Free destroys
    // it.
    m_chains.Unlink(h);
    Count(m_pool[h], -1);
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
    m_pool.Free(h);
}

void ContestLog::Clear() {
    // Every live QSO is destroyed before Reset, as QsoPool requires.
    for (QsoHandle h : m_records) m_pool.Free(h);
    m_pool.Reset();
    m_records.clear();
    // Ids restart at 1; Epoch tells readers that a new log began.
    m_nextId = 1;
    m_chains.Clear();
    m_bandCounts.clear();
    for (std::vector<double>& times : m_times) times.clear();
    m_scoringQsos = 0;
    ++m_revision;
    ++m_epoch;
}

bool ContestLog::HasCallBandMode(std::string_view call, std::string_view band, std::string_view mode) const {
    // Only the chain of this call and band is walked, never the log.
    for (QsoHandle h = m_chains.Head(call, band); h != kNoQso; h = m_pool[h].next)
        if (m_pool[h].record.m_mode == mode) return true;
    return false;
}

bool ContestLog::HasCallBand(std::string_view call, std::string_view band) const {
    return m_chains.Head(call, band) != kNoQso;
}

const CInfo* ContestLog::LastWithCallBand(std::string_view call, std::string_view band) const {
    const QsoHandle head = m_chains.Head(call, band);
    if (head == kNoQso) return nullptr;
    return &m_pool[m_pool[head].prev].record;  // the head's prev is the chain's tail
}

bool ContestLog::HasBandCountry(std::string_view band, const Text& country) const {
    const BandCounts* counts = CountsOf(band);
    return counts && counts->countries.count(country) != 0;
}

bool ContestLog::HasBandArea(std::string_view band, AreaField field, int digit) const {
    // The range check guards the index into the 10-digit arrays.
    if (field == AreaField::None || digit < 0 || digit > 9) return false;
    const BandCounts* counts = CountsOf(band);
    return counts && counts->areas[static_cast<int>(field)][digit] > 0;
}

bool ContestLog::ScoresBandCountry(std::string_view band, const Text& country) const {
    const BandCounts* counts = CountsOf(band);
    if (!counts) return false;
    auto it = counts->countries.find(country);
    return it != counts->countries.end() && !it->second.scoring.empty();
}

bool ContestLog::ScoresBandArea(std::string_view band, AreaField field, int digit) const {
    if (field == AreaField::None || digit < 0 || digit > 9) return false;
    const BandCounts* counts = CountsOf(band);
    return counts && !counts->scoringAreas[static_cast<int>(field)][digit].empty();
}

TextList ContestLog::EntitiesOnlyElsewhere(std::string_view band, const std::string_view* others,
                                           size_t otherCount) const {
    TextList out;
    const BandCounts* here = CountsOf(band);
    std::vector<const BandCounts*> seen;  // the other bands walked so far
    seen.reserve(otherCount);
    for (size_t i = 0; i < otherCount; ++i) {
        const BandCounts* there = others[i] == band ? nullptr : CountsOf(others[i]);
        // A band named twice in `others`, or equal to `band`, is skipped; repeats are recognised
        // by the counts pointer.
        if (!there || std::find(seen.begin(), seen.end(), there) != seen.end()) continue;
        for (const auto& entry : there->countries) {
            if (here && here->countries.count(entry.first)) continue;
            bool listed = false;  // by an earlier band
            // Each key is checked against the bands already walked, so a key stored on several
            // other bands is listed once.
            for (const BandCounts* earlier : seen)
                if ((listed = earlier->countries.count(entry.first) != 0)) break;
            if (!listed) out.push_back(entry.first);
        }
        seen.push_back(there);
    }
    return out;
}

uint64_t ContestLog::AreasOnlyElsewhere(std::string_view band, const std::string_view* others,
                                        size_t otherCount) const {
    const BandCounts* here = CountsOf(band);
    uint64_t elsewhere = 0;
    for (size_t i = 0; i < otherCount; ++i) {
        const BandCounts* there = others[i] == band ? nullptr : CountsOf(others[i]);
        if (!there) continue;
        for (int f = 0; f < 4; ++f)
            for (int d = 0; d < 10; ++d)
                if (there->areas[f][d] > 0 && !(here && here->areas[f][d] > 0)) elsewhere |= uint64_t{1} << (10 * f + d);
    }
    return elsewhere;
}

long ContestLog::FindFirst(std::string_view call, std::string_view band, std::string_view mode,
                           const DateTime& time) const {
    // Chains are in log order, so the first match is the earliest. IndexOf then turns its id into
    // an index by binary search.
    for (QsoHandle h = m_chains.Head(call, band); h != kNoQso; h = m_pool[h].next) {
        const StoredQso& q = m_pool[h];
        if (q.record.m_mode == mode && q.record.m_time.SameAs(time)) return static_cast<long>(IndexOf(q.id));
    }
    return -1;
}

AreaField AreaFieldOf(const CInfo& r, int& digit) {
    // The digit is returned as stored, without a range check; callers check 0..9.
    if (r.m_areaJA != -1) { digit = r.m_areaJA; return AreaField::JA; }
    if (r.m_areaK != -1) { digit = r.m_areaK; return AreaField::K; }
    if (r.m_areaVE != -1) { digit = r.m_areaVE; return AreaField::VE; }
    if (r.m_areaVK != -1) { digit = r.m_areaVK; return AreaField::VK; }
    digit = -1;
    return AreaField::None;
}
