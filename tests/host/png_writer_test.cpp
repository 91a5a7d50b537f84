// The test host's PNG writer: its files read back, through a small reader of
// our own (chunks, zlib, deflate with fixed codes), to the pixels written.
#include "testhost/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// PNG stores chunk lengths, CRCs, IHDR sizes and the Adler-32 in big-endian byte order. at()
// throws std::out_of_range past the end, which the test reports as an unreadable file.
uint32_t BigEndian(const Text& s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s.at(at))) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(s.at(at + 1))) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s.at(at + 2))) << 8 |
           static_cast<unsigned char>(s.at(at + 3));
}

// Bitwise CRC-32 with the reflected polynomial and no table; the caller passes a chunk's type and
// data, the bytes PNG's CRC covers.
uint32_t Crc32(const Text& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// Inflates deflate blocks of the stored and the fixed kind.
class Inflater {
public:
    // Holds a reference to the input, which must outlive the inflater; at is the first byte after
    // the two-byte zlib header.
    explicit Inflater(const Text& in, size_t at) : m_in(in), m_pos(at) {}

    // Decodes blocks until one has BFINAL set, then records where the compressed data ended.
    Text Run() {
        Text out;
        bool last = false;
        while (!last) {
            // Header fields are packed least significant bit first: BFINAL, then the two-bit
            // BTYPE.
            last = Bits(1) == 1;
            const uint32_t type = Bits(2);
            if (type == 0) {
                // Moves to the byte after the one holding the block header, where LEN starts.
                m_bit = 0;
                ++m_pos;
                const uint32_t len = Byte(m_pos) | Byte(m_pos + 1) << 8;
                const uint32_t nlen = Byte(m_pos + 2) | Byte(m_pos + 3) << 8;
                // NLEN must be the ones' complement of LEN.
                if ((len ^ 0xFFFF) != nlen) throw std::runtime_error("stored block length");
                out.append(m_in, m_pos + 4, len);
                m_pos += 4 + len;
                continue;
            }
            // Dynamic Huffman blocks (type 2) and the reserved type 3 are rejected, so the writer
            // must emit only stored and fixed blocks to pass.
            if (type != 1) throw std::runtime_error("not a fixed block");
            for (;;) {
                const int symbol = Symbol();
                if (symbol < 256) {
                    out += static_cast<char>(symbol);
                    continue;
                }
                if (symbol == 256) break;
                static const int lengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
                static const int lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
                // Fixed codes can give 286 and 287, which are not valid lengths.
                if (symbol > 285) throw std::runtime_error("length symbol");
                const int l = symbol - 257;
                // Symbol 265 gives l = 8, base 11 and one extra bit, so a length of 11 or 12;
                // symbol 285 is exactly 258.
                const size_t length = static_cast<size_t>(lengthBase[l]) + Bits(lengthExtra[l]);
                // Fixed distance codes are plain five-bit codes read most significant bit first,
                // unlike the extra bits after them.
                const uint32_t d = Code(5);
                if (d > 29) throw std::runtime_error("distance symbol");
                // Codes 0..3 are distances 1..4; then each pair of codes doubles
                // the range, with d / 2 - 1 extra bits.
                const int extra = d < 4 ? 0 : static_cast<int>(d / 2 - 1);
                // For d = 4: extra = 1 and base = (2 << 1) + 1 = 5, so distances 5 to 6. For d =
                // 29: extra = 13 and base = (3 << 13) + 1 = 24577, up to 32768.
                const size_t base = d < 4 ? d + 1 : ((2u + (d & 1u)) << extra) + 1;
                const size_t distance = base + Bits(extra);
                if (distance > out.size()) throw std::runtime_error("distance beyond the start");
                // Copies one byte at a time so an overlapping match repeats itself; distance 1
                // with length 258 repeats the last byte 258 times.
                for (size_t k = 0; k < length; ++k) out += out[out.size() - distance];
            }
        }
        // Skips the rest of a partly read byte, so End() is the byte where the Adler-32 starts.
        if (m_bit) ++m_pos;
        m_end = m_pos;
        return out;
    }
    // Meaningful only after Run().
    size_t End() const { return m_end; }

private:
    uint32_t Byte(size_t at) const { return static_cast<unsigned char>(m_in.at(at)); }
    // Returns count bits taken from bit m_bit of byte m_pos upward; the first bit read becomes bit
    // 0 of the value.
    uint32_t Bits(int count) {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            v |= ((Byte(m_pos) >> m_bit) & 1u) << i;
            if (++m_bit == 8) {
                m_bit = 0;
                ++m_pos;
            }
        }
        return v;
    }
    // A Huffman code: most significant bit first.
    uint32_t Code(int count) {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i) v = v << 1 | Bits(1);
        return v;
    }
    // Decodes the fixed literal/length code. The seven-bit codes 0 to 0x17 are 256 to 279, the
    // eight-bit codes 0x30 to 0xBF are literals 0 to 143, and 0xC0 to 0xC7 are 280 to 287. The
    // nine-bit codes 0x190 to 0x1FF are literals 144 to 255. For example, 'A' (65) is the
    // eight-bit code 0x71.
    int Symbol() {
        uint32_t c = Code(7);
        if (c <= 0x17) return 256 + static_cast<int>(c);
        c = c << 1 | Bits(1);
        if (c >= 0x30 && c <= 0xBF) return static_cast<int>(c - 0x30);
        if (c >= 0xC0 && c <= 0xC7) return 280 + static_cast<int>(c - 0xC0);
        c = c << 1 | Bits(1);
        if (c >= 0x190 && c <= 0x1FF) return 144 + static_cast<int>(c - 0x190);
        throw std::runtime_error("literal symbol");
    }

    const Text& m_in;
    size_t m_pos;
    // Bit index within m_in[m_pos], from 0 to 7.
    int m_bit = 0;
    size_t m_end = 0;
};

// The pixels of a PNG file as the writer writes it (8-bit RGB, no filter),
// checking its signature, chunks, CRCs, zlib header and checksum.
std::vector<unsigned char> ReadPng(const Text& png, int& width, int& height) {
    // The eight-byte PNG signature.
    EXPECT_EQ(png.substr(0, 8), Text("\x89PNG\r\n\x1a\n", 8));
    Text idat;
    size_t at = 8;
    Text lastType;
    // A chunk is length, type, data and CRC, hence the step of 12 + length.
    while (at < png.size()) {
        const uint32_t length = BigEndian(png, at);
        // Type plus data, the bytes the CRC is computed over.
        const Text typed = png.substr(at + 4, 4 + length);
        EXPECT_EQ(BigEndian(png, at + 8 + length), Crc32(typed)) << typed.substr(0, 4);
        lastType = typed.substr(0, 4);
        // Width and height follow the type. The last five bytes must be bit depth 8, colour type 2
        // (RGB), and compression, filter method and interlace all 0.
        if (lastType == "IHDR") {
            width = static_cast<int>(BigEndian(typed, 4));
            height = static_cast<int>(BigEndian(typed, 8));
            EXPECT_EQ(typed.substr(12), Text("\x08\x02\x00\x00\x00", 5));
        } else if (lastType == "IDAT") {
            // The zlib stream may be split over several IDAT chunks, so they are joined before
            // inflating.
            idat += typed.substr(4);
        }
        at += 12 + length;
    }
    EXPECT_EQ(lastType, "IEND");
    // The zlib header check: CMF * 256 + FLG must be a multiple of 31.
    EXPECT_EQ((static_cast<unsigned char>(idat.at(0)) << 8 | static_cast<unsigned char>(idat.at(1))) % 31, 0);
    Inflater inflater(idat, 2);
    const Text raw = inflater.Run();
    // Adler-32 over the inflated bytes, with both sums taken modulo 65521.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(BigEndian(idat, inflater.End()), (b << 16) | a) << "Adler-32";
    // Nothing may follow the checksum in the joined IDAT data.
    EXPECT_EQ(inflater.End() + 4, idat.size());

    std::vector<unsigned char> rgb;
    // Each scanline is one filter byte plus three bytes a pixel, e.g. 515 * 3 + 1 = 1546 bytes for
    // the widest screenshot-like row.
    const size_t row = static_cast<size_t>(width) * 3;
    EXPECT_EQ(raw.size(), (row + 1) * static_cast<size_t>(height));
    // The size bound keeps a short stream from being read past its end after the size check above
    // has failed.
    for (int y = 0; y < height && (row + 1) * static_cast<size_t>(y + 1) <= raw.size(); ++y) {
        // Filter type 0 is required, since the row bytes are taken as the pixels unchanged.
        EXPECT_EQ(raw[(row + 1) * static_cast<size_t>(y)], '\0') << "filter of row " << y;
        const char* start = raw.data() + (row + 1) * static_cast<size_t>(y) + 1;
        rgb.insert(rgb.end(), start, start + row);
    }
    return rgb;
}

TEST(PngWriter, PicturesReadBackToTheirPixels) {
    // A fixed-seed linear congruential generator, so the noise case is the same on every run.
    uint32_t seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Bits 16 to 23 of the state, whose low bits vary less.
        return static_cast<unsigned char>(seed >> 16);
    };
    const struct Case {
        const char* what;
        int width, height;
        std::function<unsigned char(int x, int y, int c)> pixel;
    } cases[] = {
        {"one pixel", 1, 1, [](int, int, int c) { return static_cast<unsigned char>(10 * c + 1); }},
        {"one colour: runs longer than the longest match", 300, 200, [](int, int, int c) { return c == 2 ? 198 : 255; }},
        {"noise: literals only, all byte values", 64, 64, [&](int, int, int) { return noise(); }},
        {"rows repeating the row above at a long distance", 2000, 30,
         [](int x, int, int c) { return static_cast<unsigned char>((x * 7 + c * 3) % 251); }},
        {"a screenshot-like picture: frame, text-like specks, flat areas", 515, 261,
         [](int x, int y, int c) -> unsigned char {
             if (y < 20) return c == 2 ? 128 : 96;
             if ((x * 31 + y * 17) % 97 < 3) return 0;
             return c == 2 ? 198 : 250;
         }},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        std::vector<unsigned char> rgb;
        // Row-major RGB, three bytes a pixel, the layout EncodePng takes and ReadPng returns.
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                for (int c = 0; c < 3; ++c) rgb.push_back(t.pixel(x, y, c));
        const Text png = EncodePng(t.width, t.height, rgb);
        int width = 0, height = 0;
        std::vector<unsigned char> back;
        try {
            back = ReadPng(png, width, height);
        } catch (const std::exception& e) {
            // A throwing reader fails only this case; the other cases still run.
            ADD_FAILURE() << "unreadable: " << e.what();
            continue;
        }
        EXPECT_EQ(width, t.width);
        EXPECT_EQ(height, t.height);
        // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print vectors of up to 180000
        // bytes.
        EXPECT_TRUE(back == rgb) << "pixels differ";
    }
}

}  // namespace
