// The contest log: the QSO record and the log of stored QSOs with the
// indexes kept beside it (the chains by call and band, the per-band counts,
// the rates' time index). A structure of memory alone: the one log the
// library keeps, `g_log`, and the lock that guards it are in
// engine/contest_state.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/date_time.h"
#include "platform/short_text.h"
#include "platform/text.h"

// One QSO.
class CInfo {
public:
    // The virtual destructor would suppress the moves: without them every
    // growth of the log and every removal copied all the later records.
    CInfo() = default;
    CInfo(const CInfo&) = default;
    CInfo(CInfo&&) noexcept = default;
    CInfo& operator=(const CInfo&) = default;
    CInfo& operator=(CInfo&&) noexcept = default;
    virtual ~CInfo() = default;

    // The texts are ShortText (platform/short_text.h): a log keeps one record
    // per QSO, and these are the bulk of its memory.
    ShortText m_call;        // worked station, as the host sent it
    ShortText m_country;     // its DXCC entity key ("DL", "UA9", "FT/z")
    ShortText m_continent;   // its continent code
    ShortText m_band;        // band text ("20m"), as sent
    ShortText m_mode;        // mode text ("RTTY"), as sent
    ShortText m_rstRcvd;
    ShortText m_rstSent;
    ShortText m_nrRcvd;      // serial numbers, as texts
    ShortText m_nrSent;
    int m_freqKHz = 0;      // host frequency in Hz / 1000
    int m_notCounted = 0;   // 1: earns nothing (a dupe)
    int m_bad = 0;          // never 1 in the log: refused QSOs are not stored
    int m_dupe = 0;
    int m_areaJA = -1;      // call-area digit for the entity "JA", else -1
    int m_areaK = -1;
    int m_areaVE = -1;
    int m_areaVK = -1;
    DateTime m_time;        // as the host sent it
};

// The call-area fields of a record: which one a country key uses.
enum class AreaField { JA = 0, K = 1, VE = 2, VK = 3, None = 4 };

// A stored QSO lives in a QsoPool and is named by its handle there.
using QsoHandle = uint32_t;
constexpr QsoHandle kNoQso = 0xFFFFFFFFu;

// A stored QSO: the record, its id (ascending in log order, restarted when
// the log is cleared) and its links in the chain of stored QSOs with the same
// call and band.
struct StoredQso {
    explicit StoredQso(CInfo r) : record(std::move(r)) {}
    CInfo record;
    uint32_t id = 0;
    uint32_t callBandHash = 0;
    // Chain links in log order. The head's `prev` is the chain's tail; every
    // other `prev` is the QSO before it. The tail's `next` is kNoQso.
    QsoHandle prev = kNoQso;
    QsoHandle next = kNoQso;
};

// The stored QSOs, in blocks of 1024 that are never moved or given back
// until the pool goes: a growing log never copies a record, and a block is
// touched only as far as it is used. A removed QSO's place is used again.
// The pool does not know which places are in use; its owner destroys the
// QSOs it holds (Free) before Reset or the pool's end.
class QsoPool {
public:
    QsoPool() = default;
    QsoPool(const QsoPool&) = delete;
    QsoPool& operator=(const QsoPool&) = delete;

    QsoHandle Add(CInfo record);  // may throw; then nothing changed
    void Free(QsoHandle h);
    // Forgets every place (all of them freed), keeping the blocks.
    void Reset();
    StoredQso& operator[](QsoHandle h) { return *Place(h); }
    const StoredQso& operator[](QsoHandle h) const { return *Place(h); }

private:
    static constexpr unsigned kBlockBits = 10;
    struct Block {
        alignas(StoredQso) unsigned char bytes[sizeof(StoredQso) << kBlockBits];
    };
    StoredQso* Place(QsoHandle h) const {
        return reinterpret_cast<StoredQso*>(m_blocks[h >> kBlockBits]->bytes) + (h & ((1u << kBlockBits) - 1));
    }

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::vector<QsoHandle> m_free;  // places freed, to be used again
    QsoHandle m_fresh = 0;          // places below it have been used
};

// The chains of stored QSOs by (call, band), exact texts: an open-addressed
// table (linear probing, deletion by backward shift) whose slots hold the
// head of each chain. A call is rarely logged more than a few times on one
// band, so a walk along one chain is short; the log itself is never walked.
class CallBandChains {
public:
    explicit CallBandChains(QsoPool& pool) : m_pool(pool) {}

    static uint32_t HashOf(std::string_view call, std::string_view band);

    // First stored QSO with this call and band, or kNoQso.
    QsoHandle Head(std::string_view call, std::string_view band) const;
    // Room for one more chain; the only step that may throw.
    void MakeRoom();
    // Appends `q` (its record, id and hash set) at the end of its chain.
    void Link(QsoHandle q);
    // Takes `q` out of its chain.
    void Unlink(QsoHandle q);
    // Forgets every chain; the table keeps its size for the next log.
    void Clear();

private:
    struct Slot {
        uint32_t hash = 0;
        QsoHandle head = kNoQso;  // kNoQso: a free slot
    };
    size_t HomeOf(uint32_t hash) const;
    // Slot of the chain of this key, or the free slot where it would go.
    size_t SlotOf(uint32_t hash, std::string_view call, std::string_view band) const;
    void Grow();

    QsoPool& m_pool;  // the QSOs the handles name
    std::vector<Slot> m_slots;  // a power of two in size, at most half used
    size_t m_used = 0;
    unsigned m_bits = 0;
};

// The contest log: the stored QSOs in logging order, with indexes beside them
// so that dupe, call-check and removal look-ups never walk the log. The
// records themselves are only changed through Append, RemoveAt and Clear, so
// the indexes always agree with them. Records never move once stored, so a
// growing log copies only handles and a removal shifts only handles.
class ContestLog {
    using Storage = std::vector<QsoHandle>;

public:
    // Walks the records in log order.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CInfo;
        using difference_type = std::ptrdiff_t;
        using pointer = const CInfo*;
        using reference = const CInfo&;

        const_iterator(Storage::const_iterator at, const QsoPool& pool) : m_at(at), m_pool(&pool) {}
        reference operator*() const { return (*m_pool)[*m_at].record; }
        pointer operator->() const { return &(*m_pool)[*m_at].record; }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return m_at != other.m_at; }

    private:
        Storage::const_iterator m_at;
        const QsoPool* m_pool;
    };

    ContestLog() = default;
    ~ContestLog() { Clear(); }
    ContestLog(const ContestLog&) = delete;
    ContestLog& operator=(const ContestLog&) = delete;

    size_t size() const { return m_records.size(); }
    bool empty() const { return m_records.empty(); }
    const CInfo& operator[](size_t i) const { return m_pool[m_records[i]].record; }
    const_iterator begin() const { return const_iterator(m_records.begin(), m_pool); }
    const_iterator end() const { return const_iterator(m_records.end(), m_pool); }

    void Append(CInfo record);
    void RemoveAt(size_t index);
    void Clear();

    // Stored records with this call, band and mode (exact texts).
    bool HasCallBandMode(std::string_view call, std::string_view band, std::string_view mode) const;
    // Stored records with this call and band.
    bool HasCallBand(std::string_view call, std::string_view band) const;
    // The last stored record (in log order) with this call and band, or null.
    const CInfo* LastWithCallBand(std::string_view call, std::string_view band) const;
    // Stored records with this band and entity key.
    bool HasBandCountry(std::string_view band, const Text& country) const;
    // Stored records on this band whose area field `field` holds `digit`.
    bool HasBandArea(std::string_view band, AreaField field, int digit) const;
    // The same among the records that score (QsoCounts, engine/scoring.h):
    // what the summary counts as the band's multipliers.
    bool ScoresBandCountry(std::string_view band, const Text& country) const;
    bool ScoresBandArea(std::string_view band, AreaField field, int digit) const;
    // The entity keys stored on at least one of the bands `others` and on no
    // record of `band`, each once, in no particular order. Costs what the
    // bands' entity indexes hold, never a walk of the log.
    TextList EntitiesOnlyElsewhere(std::string_view band, const std::string_view* others, size_t otherCount) const;
    // The same for the call areas: bit 10 * field + digit (AreaField order)
    // set for each area stored on one of `others` and not on `band`.
    uint64_t AreasOnlyElsewhere(std::string_view band, const std::string_view* others, size_t otherCount) const;
    // Index of the first record with this call, band and mode whose time is
    // the same as `time` (DateTime::SameAs); -1 when there is none.
    long FindFirst(std::string_view call, std::string_view band, std::string_view mode, const DateTime& time) const;

    // ---- What the summary reads, kept as QSOs come and go ----
    // A QSO scores when QsoCounts holds (engine/scoring.h); its points class
    // is taken against the own station named here. A change of the own
    // station classes every stored QSO again (a walk of the log); the same
    // station again costs nothing.
    void ScoreFor(const Text& ownCountry, const Text& ownContinent);
    // Changes with every Append, RemoveAt, Clear and change of the own
    // station: equal revisions, equal log.
    uint64_t Revision() const { return m_revision; }
    // Changes with every Clear (a new log starts).
    uint64_t Epoch() const { return m_epoch; }
    // Scoring QSOs of all bands.
    int ScoringQsos() const { return m_scoringQsos; }
    // One band's row. `multsRevision` changes whenever the band's multipliers
    // in the order of their first scoring QSO may have changed, and is never
    // the same for two bands or two logs.
    struct BandScore {
        int qsos = 0;                 // scoring QSOs
        int byClass[3] = {0, 0, 0};   // scoring QSOs by PointsClass
        int dupes = 0;                // m_dupe summed over the QSOs with a call
        int entities = 0;             // distinct entity keys of scoring QSOs
        int areas[4] = {0, 0, 0, 0};  // distinct call areas, AreaField order
        uint64_t multsRevision = 0;
    };
    // Null for a band without a stored QSO since the log began.
    const BandScore* ScoreOf(std::string_view band) const;
    // Points class (as an int) of the band's last scoring QSO in log order,
    // -1 when it has none.
    int LastScoringClass(std::string_view band) const;
    // The band's multipliers in the order of their first scoring QSO in log
    // order: for each such QSO its entity key, then its call-area key
    // (AreaKey), each when new on the band; and the area keys alone, by
    // family (AreaField order). Costs what the band's multipliers hold.
    void MultsInLogOrder(std::string_view band, TextList& mults, TextList (&areaKeys)[4]) const;
    // Scoring QSOs of all bands by points class whose age against the
    // reference time (RateAgeMinutes, engine/scoring.h) is below 60 and below
    // 10 minutes. Costs a binary search in the time index.
    struct RateCounts {
        int hour[3] = {0, 0, 0};
        int ten[3] = {0, 0, 0};
    };
    RateCounts Rates(double reference) const;

private:
    // What one band holds: stored QSOs by entity key, and by area field and
    // digit; and for the summary its scoring QSOs and, for each multiplier,
    // the ids of the scoring QSOs that count for it, ascending (the first is
    // its first occurrence). A log has a handful of bands, so they are found
    // by a short walk.
    struct EntityCounts {
        int all = 0;                   // stored QSOs with this key
        std::vector<uint32_t> scoring;  // ids of the scoring ones
    };
    struct BandCounts {
        ShortText band;
        std::unordered_map<Text, EntityCounts> countries;  // only keys with a stored QSO
        int areas[4][10] = {};
        BandScore score;
        std::vector<uint32_t> scoringAreas[4][10];
        // Id and points class of every scoring QSO, ascending.
        std::vector<std::pair<uint32_t, uint8_t>> scoring;
    };
    const BandCounts* CountsOf(std::string_view band) const;
    // The band's counts, made when missing; may throw, leaving at most an
    // empty band behind.
    BandCounts& CountsFor(const ShortText& band);
    // Counts a stored QSO in (+1) or out (-1). Counting in may throw before
    // anything is counted; counting out never throws.
    void Count(const StoredQso& q, int delta);
    // The summary's part of Count.
    void CountScore(BandCounts& counts, EntityCounts& entity, const StoredQso& q, int delta);
    // Index of the record with this id (the records are in id order).
    size_t IndexOf(uint32_t id) const;

    QsoPool m_pool;
    Storage m_records;
    uint32_t m_nextId = 1;
    CallBandChains m_chains{m_pool};
    std::vector<BandCounts> m_bandCounts;
    Text m_ownCountry, m_ownContinent;
    int m_scoringQsos = 0;
    // The time index: the times of the scoring QSOs by points class,
    // ascending, a time that is not a number left out (it is never in a
    // rate window).
    std::vector<double> m_times[3];
    uint64_t m_revision = 1;
    uint64_t m_epoch = 1;
    uint64_t m_multsRevisions = 0;  // the last multsRevision handed out
};

// Which area field of a record holds a digit (the first of JA, K, VE, VK
// that is not -1), and that digit in `digit`; None and -1 when none does.
AreaField AreaFieldOf(const CInfo& r, int& digit);
