// Picture format: width and height (16-bit, little-endian; bit 15 of the
// width set when every row is its own mirror image, and then only the left
// (width + 1) / 2 columns are stored), then one range-coded stream of the
// stored pixels, rows top-down, each pixel blue, green, red. Every sample is its difference (mod 256) from the median-edge
// prediction of its left, upper and upper-left neighbours, coded as eight
// adaptive binary decisions down a bit tree; the tree is chosen by channel and by the size of
// the previous difference. The encoder is tools/artwork/generate.py; both
// sides must change together.
#include "stored_pictures.h"

#include <stdint.h>

namespace {

const int kProbBits = 15;
const int kMoveBits = 4;
const int kBuckets = 4;
const int kMaxSide = 4096;
const int kMirrored = 0x8000;

struct RangeDecoder {
    const uint8_t *in;
    const uint8_t *end;
    uint32_t range;
    uint32_t code;

    // A damaged stream reads as zeros past its end: the picture comes out
    // wrong but nothing outside the resource is read.
    uint8_t Next() { return in < end ? *in++ : 0; }

    void Start()
    {
        range = 0xFFFFFFFF;
        code = 0;
        for (int i = 0; i < 5; i++)
            code = (code << 8) | Next();
    }

    int Bit(uint16_t *p)
    {
        uint32_t bound = (range >> kProbBits) * *p;
        int bit;
        if (code < bound) {
            range = bound;
            *p += ((1 << kProbBits) - *p) >> kMoveBits;
            bit = 0;
        } else {
            code -= bound;
            range -= bound;
            *p -= *p >> kMoveBits;
            bit = 1;
        }
        while (range < (1u << 24)) {
            range <<= 8;
            code = (code << 8) | Next();
        }
        return bit;
    }
};

int MedianPrediction(int a, int b, int c)
{
    int low = a < b ? a : b, high = a < b ? b : a;
    if (c >= high)
        return low;
    if (c <= low)
        return high;
    return a + b - c;
}

int Bucket(int difference)
{
    int d = difference < 256 - difference ? difference : 256 - difference;
    return d == 0 ? 0 : d == 1 ? 1 : d <= 3 ? 2 : 3;
}

// Decodes `width` columns of every row; the row stride may be wider.
void Decode(RangeDecoder &rc, uint8_t *bits, int width, int height, int stride)
{
    uint16_t probs[3 * kBuckets][256];
    for (auto &tree : probs)
        for (auto &p : tree)
            p = 1 << (kProbBits - 1);
    for (int y = 0; y < height; y++) {
        uint8_t *row = bits + y * stride;
        const uint8_t *up = row - stride;
        int leftBlue = 0;
        for (int x = 0; x < width; x++) {
            int previous = leftBlue;
            for (int ch = 0; ch < 3; ch++) {
                int i = x * 3 + ch;
                int a = x ? row[i - 3] : y ? up[i] : 0;
                int b = y ? up[i] : a;
                int c = x && y ? up[i - 3] : b;
                uint16_t *tree = probs[ch * kBuckets + Bucket(previous)];
                int node = 1;
                while (node < 256)
                    node = node * 2 + rc.Bit(&tree[node]);
                int d = node - 256;
                row[i] = (uint8_t)(MedianPrediction(a, b, c) + d);
                previous = d;
                if (ch == 0)
                    leftBlue = d;
            }
        }
    }
}

}  // namespace

HBITMAP LoadPicture(HMODULE module, int id)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(10));   // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(module, found) : NULL;
    const uint8_t *data = loaded ? static_cast<const uint8_t *>(LockResource(loaded)) : nullptr;
    DWORD size = found ? SizeofResource(module, found) : 0;
    if (!data || size < 4)
        return NULL;
    int width = data[0] | (data[1] & 0x7F) << 8, height = data[2] | data[3] << 8;
    const bool mirrored = (data[0] | data[1] << 8) & kMirrored;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        return NULL;

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;   // top-down, the stream's order
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP picture = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    if (!picture)
        return NULL;
    RangeDecoder rc = {data + 4, data + size, 0, 0};
    rc.Start();
    const int stride = (width * 3 + 3) & ~3;
    uint8_t *rows = static_cast<uint8_t *>(bits);
    Decode(rc, rows, mirrored ? (width + 1) / 2 : width, height, stride);
    if (mirrored) {
        for (int y = 0; y < height; y++) {
            uint8_t *row = rows + y * stride;
            for (int x = (width + 1) / 2; x < width; x++)
                for (int ch = 0; ch < 3; ch++)
                    row[x * 3 + ch] = row[(width - 1 - x) * 3 + ch];
        }
    }
    return picture;
}
