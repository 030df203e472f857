// Reads a photograph of the window's client area and checks that the text
// of every entry field is whole: as many rows of ink as the same text has
// when drawn in the window's face with nothing to clip it. A field whose
// style leaves less than a line inside its frame loses the bottom rows of
// its glyphs. Prints a line per field; exits 1 if one is cut.
// Usage: vantrel_entry_text_check CLIENT.PNG TEXT1 ... TEXT17

#include "calc/ConverterQuantities.h"
#include "tests/pictures/PictureAnalysis.h"
#include "ui/ConverterControls.h"
#include "ui/WindowFonts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace vantrel::converter_controls;

// How far a pixel stands from `background`: its largest channel difference.
int distance(QRgb pixel, QRgb background) {
    return std::max({std::abs(qRed(pixel) - qRed(background)),
                     std::abs(qGreen(pixel) - qGreen(background)),
                     std::abs(qBlue(pixel) - qBlue(background))});
}

// Ink: a pixel at least this share of the way from the background to the
// text's own colour, the same share in the photograph and the reference.
constexpr double kInkShare = 0.35;

// The rows of ink of `text` drawn in the window's face, black on white.
int referenceRows(const QString& text) {
    QImage image(400, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(windowFont());
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 40), text);
    painter.end();
    const QRect ink = boundsOf(
        image, [](QRgb pixel) { return distance(pixel, qRgb(255, 255, 255)) >= 255 * kInkShare; });
    return ink.isNull() ? 0 : ink.height();
}

struct Measured {
    int rows = 0;  // rows of ink
    int above = 0; // rows between the field's top and the ink
    int below = 0; // and between the ink and its bottom
};

// The text's ink inside `field`: the glyphs found from the row of its middle
// that crosses most of them, each followed through its touching ink pixels; a frame's
// line, which crosses the whole span, never touches a glyph.
Measured measure(const QImage& picture, const QRect& field) {
    const QRgb background = picture.pixel(field.right() - 6, field.center().y());
    const int left = field.left() + 3;
    // Styles pad a field's text differently: the whole width inside the
    // frame is searched, the background taken near its far end, where these
    // short texts never reach.
    const int right = field.right() - 3;
    int strongest = 0;
    for (int y = field.top(); y <= field.bottom(); ++y)
        for (int x = left; x <= right; ++x)
            strongest = std::max(strongest, distance(picture.pixel(x, y), background));
    const auto inked = [&](int x, int y) {
        return x >= left && x <= right && y >= field.top() && y <= field.bottom() &&
               distance(picture.pixel(x, y), background) >= strongest * kInkShare;
    };
    int seed = -1;
    int most = 0;
    // Any text crosses the field's middle half; frames and neighbours' edges
    // lie outside it.
    for (int y = field.top() + field.height() / 4; y <= field.bottom() - field.height() / 4; ++y) {
        int count = 0;
        for (int x = left; x <= right; ++x)
            count += inked(x, y);
        if (count > most && count < (right - left + 1) * 6 / 10) {
            most = count;
            seed = y;
        }
    }
    Measured measured;
    if (seed < 0)
        return measured;
    std::vector<QPoint> pending;
    std::set<std::pair<int, int>> seen;
    for (int x = left; x <= right; ++x)
        if (inked(x, seed))
            pending.emplace_back(x, seed);
    int first = seed;
    int last = seed;
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        if (!seen.insert({at.x(), at.y()}).second)
            continue;
        first = std::min(first, at.y());
        last = std::max(last, at.y());
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (inked(at.x() + dx, at.y() + dy))
                    pending.emplace_back(at.x() + dx, at.y() + dy);
    }
    measured.rows = last - first + 1;
    measured.above = first - field.top();
    measured.below = field.bottom() - last;
    return measured;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2 + static_cast<int>(vantrel::kInputQuantities.size())) {
        std::fprintf(stderr, "usage: %s CLIENT.PNG TEXT1 ... TEXT17\n", argv[0]);
        return 2;
    }
    const QImage picture =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }

    int cut = 0;
    for (std::size_t k = 0; k < vantrel::kInputQuantities.size(); ++k) {
        const std::string_view field = vantrel::kInputQuantities[k].field;
        const auto row =
            std::find_if(std::begin(kControls), std::end(kControls),
                         [&](const ControlRow& control) { return control.name == field; });
        const QString text = QString::fromLocal8Bit(argv[2 + k]);
        const Measured measured = measure(picture, row->rect);
        const int wanted = referenceRows(text);
        const bool whole = measured.rows >= wanted;
        cut += !whole;
        std::printf("%.*s \"%s\": %d rows of ink of %d, %d above, %d below%s\n",
                    static_cast<int>(field.size()), field.data(), argv[2 + k], measured.rows,
                    wanted, measured.above, measured.below, whole ? "" : "  CUT");
    }
    return cut == 0 ? 0 : 1;
}
