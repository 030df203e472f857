// The icon in the icon theme's sizes: whole multiples are the 32x32 picture
// enlarged pixel for pixel; the other sizes only blend its two colours and
// keep its share of ink.

#include "PictureAnalysis.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

QImage storedThemeIcon(int size) {
    return QImage(QStringLiteral(VANTREL_STORED_ICONS "/%1x%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32);
}

double meanGreen(const QImage& image) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGreen(image.pixel(x, y));
    return sum / (image.width() * image.height());
}

class ThemeIcon : public ::testing::TestWithParam<int> {};

TEST_P(ThemeIcon, IsTheDrawingAtItsSize) {
    const int size = GetParam();
    const QImage icon = storedPicture(QStringLiteral("icon.png"));
    const QImage scaled = storedThemeIcon(size);
    ASSERT_FALSE(scaled.isNull());
    ASSERT_EQ(scaled.size(), QSize(size, size));

    if (size % icon.width() == 0) {
        const int factor = size / icon.width();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                ASSERT_EQ(scaled.pixel(x, y), icon.pixel(x / factor, y / factor))
                    << "at " << x << "," << y;
        return;
    }
    // Lime and black only mix in the green channel; red, blue and opacity
    // stay as they are everywhere.
    for (const QRgb colour : coloursUsed(scaled)) {
        EXPECT_EQ(qRed(colour), 0) << describe(colour).toStdString();
        EXPECT_EQ(qBlue(colour), 0) << describe(colour).toStdString();
        EXPECT_EQ(qAlpha(colour), 255) << describe(colour).toStdString();
    }
    // Area weights keep the overall share of ink, to within rounding.
    EXPECT_NEAR(meanGreen(scaled), meanGreen(icon), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcon, ::testing::Values(16, 22, 24, 48, 64, 128, 256),
                         [](const auto& info) { return std::to_string(info.param); });

} // namespace
