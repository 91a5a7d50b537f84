/*
 * Encodes an RGB picture as a PNG image. Each row gets a leading filter byte of zero. The rows are
 * compressed into a zlib stream holding one deflate block with the fixed Huffman codes, its
 * repeats found by a greedy hash-chain search. The stream is framed in IHDR, IDAT and IEND chunks,
 * each with a big-endian length and a CRC-32. WritePng checks the sizes first and writes the bytes
 * through TextFileWriter.
 */
#include "testhost/png_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/text_file.h"

namespace {

uint32_t Crc32(const Text& bytes) {
    // The 256-entry table is built on the first call and reused by every later one.
    static uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    // The register starts as all ones and is inverted at the end, the CRC-32 form PNG chunks use.
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const Text& bytes) {
    // The zlib trailer's checksum of the uncompressed bytes. Both sums are kept below the modulus
    // at each step, and empty input gives 1.
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBigEndian(Text& out, uint32_t value) {
    // Most significant byte first, the order of every number in PNG and zlib.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(Text& out, const char* type, const Text& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the four type bytes and the data, but not the length.
    const Text typed = Text(type, 4) + data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// Bits of a deflate stream, least significant bit first.
class BitWriter {
public:
    explicit BitWriter(Text& out) : m_out(out) {}
    void Bits(uint32_t value, int count) {
        // New bits go above the pending ones, and whole bytes leave from the bottom. At most 7
        // bits stay pending, so adding up to 32 more never overflows the 64-bit buffer.
        m_buffer |= static_cast<uint64_t>(value) << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out += static_cast<char>(m_buffer & 0xFF);
            m_buffer >>= 8;
            m_count -= 8;
        }
    }
    // A Huffman code, which deflate writes most significant bit first.
    void Code(uint32_t code, int length) {
        uint32_t reversed = 0;
        // Reverses the low `length` bits so the code's top bit goes out first, for example code
        // 110 of length 3 goes out as 011.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Bits(reversed, length);
    }
    void Flush() {
        // Pads the last partial byte with zero bits. The Adler-32 trailer must start on a byte
        // boundary.
        if (m_count > 0) m_out += static_cast<char>(m_buffer & 0xFF);
        m_buffer = 0;
        m_count = 0;
    }

private:
    Text& m_out;
    uint64_t m_buffer = 0;
    int m_count = 0;
};

// A symbol of the fixed literal/length code (0..287).
void FixedSymbol(BitWriter& bits, int symbol) {
    // The fixed code's four ranges: 0 to 143 use 8 bits from 0x30, 144 to 255 use 9 bits from
    // 0x190, 256 to 279 use 7 bits from 0, and 280 to 287 use 8 bits from 0xC0. For example,
    // literal 65 becomes the 8-bit code 0x71.
    if (symbol < 144) bits.Code(0x30 + symbol, 8);
    else if (symbol < 256) bits.Code(0x190 + symbol - 144, 9);
    else if (symbol < 280) bits.Code(symbol - 256, 7);
    else bits.Code(0xC0 + symbol - 280, 8);
}

// Base lengths and extra bits for length symbols 257 to 285, then base distances and extra bits
// for distance codes 0 to 29.
const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistanceBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void FixedMatch(BitWriter& bits, int length, int distance) {
    // Finds the largest base not above the value. Length 20 gives index 12 (base 19), so symbol
    // 269 with 2 extra bits holding 1. Distance 100 gives code 13 (base 97) with 5 extra bits
    // holding 3.
    int l = 28;
    while (kLengthBase[l] > length) --l;
    FixedSymbol(bits, 257 + l);
    bits.Bits(static_cast<uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    int d = 29;
    while (kDistanceBase[d] > distance) --d;
    // In a fixed block a distance code is a 5-bit Huffman code, so it goes out reversed through
    // Code.
    bits.Code(static_cast<uint32_t>(d), 5);
    bits.Bits(static_cast<uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// A zlib stream of one deflate block with the fixed codes, its repeats found
// by a greedy search over hash chains: a window's picture is mostly runs of
// one colour and rows like the row above, which this takes to a few percent.
Text DeflateZlib(const Text& raw) {
    Text out("\x78\x01", 2);
    BitWriter bits(out);
    // The block header is BFINAL 1 followed by BTYPE 01, the fixed codes.
    bits.Bits(1, 1);  // the last block
    bits.Bits(1, 2);  // fixed codes
    const size_t n = raw.size();
    const auto* data = reinterpret_cast<const unsigned char*>(raw.data());
    constexpr int kHashBits = 15;
    constexpr size_t kWindow = 32768, kMaxLength = 258, kMaxChain = 64;
    // head holds the latest position for each hash, and previous links each position to the
    // earlier one with the same hash. -1 ends a chain.
    std::vector<int64_t> head(size_t{1} << kHashBits, -1), previous(n, -1);
    auto hash = [&](size_t i) {
        return ((static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8 | data[i + 2]) *
                2654435761u) >> (32 - kHashBits);
    };
    auto insert = [&](size_t i) {
        // The last two positions have no three bytes to hash, so they never enter a chain.
        if (i + 2 >= n) return;
        const uint32_t h = hash(i);
        previous[i] = head[h];
        head[h] = static_cast<int64_t>(i);
    };
    size_t i = 0;
    while (i < n) {
        size_t bestLength = 0, bestDistance = 0;
        if (i + 2 < n) {
            // A match may run into the bytes it copies, but never beyond 258 bytes or the end of
            // the input.
            const size_t limit = std::min(kMaxLength, n - i);
            size_t chain = 0;
            // At most 64 candidates are tried, newest first. A candidate farther than 32768 bytes
            // ends the search, since every older one is farther still.
            for (int64_t candidate = head[hash(i)]; candidate >= 0 && chain < kMaxChain;
                 candidate = previous[static_cast<size_t>(candidate)], ++chain) {
                const size_t c = static_cast<size_t>(candidate);
                if (i - c > kWindow) break;
                size_t length = 0;
                while (length < limit && data[c + length] == data[i + length]) ++length;
                // Only a strictly longer match replaces the best one, so among equal lengths the
                // nearest candidate wins.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - c;
                    if (length == limit) break;
                }
            }
        }
        // Anything shorter than three bytes goes out as a literal. Every position a match covers
        // is inserted, so later searches can still find it.
        if (bestLength >= 3) {
            FixedMatch(bits, static_cast<int>(bestLength), static_cast<int>(bestDistance));
            for (size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            FixedSymbol(bits, data[i]);
            insert(i);
            ++i;
        }
    }
    // Symbol 256 ends the block, and the Adler-32 of the raw bytes follows after byte alignment.
    FixedSymbol(bits, 256);  // end of block
    bits.Flush();
    PutBigEndian(out, Adler32(raw));
    return out;
}

}  // namespace

// rgb is row-major with 3 bytes per pixel and no row padding. A 2 by 1 picture gives 7 raw bytes:
// the filter byte and 6 colour bytes.
Text EncodePng(int width, int height, const std::vector<unsigned char>& rgb) {
    Text raw;
    const size_t row = static_cast<size_t>(width) * 3;
    raw.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        raw.append(reinterpret_cast<const char*>(rgb.data()) + row * static_cast<size_t>(y), row);
    }
    Text header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += Text("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter method, no interlace
    // The fixed eight-byte PNG signature.
    Text png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", DeflateZlib(raw));
    PutChunk(png, "IEND", Text());
    return png;
}

bool WritePng(const Text& path, int width, int height, const std::vector<unsigned char>& rgb) {
    // Rejects sizes that are not positive and buffers that are too short. Bytes beyond width times
    // height times 3 are ignored.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<size_t>(width) * height * 3) return false;
    TextFileWriter file(path, TextFileWriter::Mode::Truncate);
    file.Write(EncodePng(width, height, rgb));
    // Success is what Close reports.
    return file.Close();
}
