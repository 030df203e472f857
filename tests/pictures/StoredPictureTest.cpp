// The committed picture files: size, the exact colours, and no alpha.

#include "PictureAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

constexpr QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0), red = qRgb(255, 0, 0);
constexpr QRgb blue = qRgb(51, 102, 255), gold = qRgb(255, 204, 0), lime = qRgb(0, 255, 0);

struct PictureFormat {
    const char* file;
    int width, height;
    // Each of these has to occur in the picture, and a colour outside the set has to be a blend.
    std::set<QRgb> named;
    // Colours beyond the named ones, each lying strictly between the two.
    int blends;
    // The two ends of the blend; they play no part when blends is 0.
    QRgb blendFrom, blendTo;
};

void PrintTo(const PictureFormat& format, std::ostream* out) {
    *out << format.file;
}

// Tests whether a colour lies on the straight line between two others: each channel that differs
// between the ends must have gone the same fraction of its way. From gold to black, (128, 102, 0)
// gives 0.498 for red and 0.5 for green, and blue is skipped because both ends are 0, so it is a
// blend.
bool isBlend(QRgb colour, QRgb from, QRgb to) {
    // Negative means no channel has given a fraction yet. It stays so when both ends are equal,
    // and the result is then false.
    double share = -1;
    const int channels[3][3] = {{qRed(colour), qRed(from), qRed(to)},
                                {qGreen(colour), qGreen(from), qGreen(to)},
                                {qBlue(colour), qBlue(from), qBlue(to)}};
    for (const auto& [c, a, b] : channels) {
        if (a == b) {
            if (c != a)
                return false;
            continue;
        }
        const double t = double(c - a) / (b - a);
        // The ends themselves are refused. The 0.02 leaves room for rounding to whole channel
        // values: on a span of 102, half a step already moves the fraction by about 0.005.
        if (t <= 0 || t >= 1 || (share >= 0 && std::abs(t - share) > 0.02))
            return false;
        share = t;
    }
    return share > 0;
}

class StoredPicture : public ::testing::TestWithParam<PictureFormat> {};

TEST_P(StoredPicture, HasItsSize) {
    const QImage image = storedPicture(GetParam().file);
    ASSERT_FALSE(image.isNull()) << "cannot read " << GetParam().file;
    EXPECT_EQ(image.size(), QSize(GetParam().width, GetParam().height));
}

TEST_P(StoredPicture, UsesExactlyItsColours) {
    const PictureFormat& format = GetParam();
    const std::set<QRgb> used = coloursUsed(storedPicture(format.file));
    int blends = 0;
    for (QRgb colour : used) {
        if (format.named.contains(colour))
            continue;
        // A format with no blends refuses any unnamed colour before isBlend is asked.
        EXPECT_TRUE(format.blends > 0 && isBlend(colour, format.blendFrom, format.blendTo))
            << describe(colour).toStdString() << " is not a colour of " << format.file;
        ++blends;
    }
    for (QRgb colour : format.named)
        EXPECT_TRUE(used.contains(colour)) << describe(colour).toStdString() << " unused";
    // Counts distinct colours, not pixels, so a change in the smoothing of an edge can alter it.
    EXPECT_EQ(blends, format.blends);
}

TEST_P(StoredPicture, IsFullyOpaque) {
    const QImage image = storedPicture(GetParam().file);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, StoredPicture,
    ::testing::Values(PictureFormat{"circuit.png",
                                    300,
                                    162,
                                    {white, black, red, qRgb(48, 48, 48), qRgb(160, 160, 160)},
                                    0,
                                    0,
                                    0},
                      PictureFormat{
                          "calculate.png", 144, 42, {white, blue, red, black}, 5, blue, red},
                      PictureFormat{"exit.png", 117, 43, {white, gold, black}, 10, gold, black},
                      PictureFormat{"icon.png", 32, 32, {lime, black}, 0, 0, 0}),
    [](const auto& info) {
        const std::string file = info.param.file;
        // Drops the extension, because a test name may not contain a dot: "circuit.png" becomes
        // "circuit".
        return file.substr(0, file.find('.'));
    });

} // namespace
