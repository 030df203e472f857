// Reads two photographs of a screen, before and after a message box
// opened, and says where the box stands against the main window: the
// window found as the rectangle of its bare silver (its client area), the
// box as the patch of its background among the pixels that changed.
// Prints "window X Y W H" and "box X Y W H", each on its own line, and
// "offset DX DY", the box's centre less the window's; exits 1 when either
// is not found.
// A third photograph, taken once the box has closed, leaves out what changed
// for good meanwhile (a window that drew late): the box is only what came
// and went. With one photograph it prints the window alone.
// Usage: vantrel_box_place BEFORE.PNG [AFTER.PNG [CLOSED.PNG]]

#include <QGuiApplication>
#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

// The bounds of the largest 8-connected patch of pixels of a `width` x
// `height` picture for which `in` holds.
QRect largestPatch(int width, int height, const std::function<bool(int, int)>& in) {
    const int w = width, h = height;
    std::vector<bool> seen(static_cast<std::size_t>(w * h));
    QRect largest;
    long largestCount = 0;
    std::vector<QPoint> pending;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            const auto start = static_cast<std::size_t>(y0 * w + x0);
            if (seen[start] || !in(x0, y0))
                continue;
            QRect bounds;
            long count = 0;
            seen[start] = true;
            pending.emplace_back(x0, y0);
            while (!pending.empty()) {
                const QPoint at = pending.back();
                pending.pop_back();
                bounds |= QRect(at, QSize(1, 1));
                ++count;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = at.x() + dx, y = at.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h)
                            continue;
                        const auto index = static_cast<std::size_t>(y * w + x);
                        if (!seen[index] && in(x, y)) {
                            seen[index] = true;
                            pending.emplace_back(x, y);
                        }
                    }
            }
            if (count > largestCount) {
                largestCount = count;
                largest = bounds;
            }
        }
    return largest;
}

// The box: of the pixels that changed, those of one colour the box took
// (its background), as one patch. Whatever else changed (a button pressed,
// a focus frame moved) is of other colours and may touch the box without
// joining it; a title bar that dims as its window loses the focus is a strip
// lower than any box. Of the few colours most pixels took, the one whose
// patch is largest and at least a box high.
QRect boxOf(const QImage& before, const QImage& after, const QImage& closed) {
    constexpr int kLowestBox = 48;
    const auto came = [&](int x, int y) {
        return before.pixel(x, y) != after.pixel(x, y) && closed.pixel(x, y) == before.pixel(x, y);
    };
    std::map<QRgb, long> taken;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (came(x, y))
                ++taken[after.pixel(x, y)];
    std::vector<std::pair<long, QRgb>> colours;
    for (const auto& [colour, count] : taken)
        colours.emplace_back(count, colour);
    std::sort(colours.rbegin(), colours.rend());
    QRect best;
    for (std::size_t k = 0; k < std::min<std::size_t>(colours.size(), 4); ++k) {
        const QRgb background = colours[k].second;
        const QRect patch = largestPatch(after.width(), after.height(), [&](int x, int y) {
            return after.pixel(x, y) == background && came(x, y);
        });
        if (patch.height() >= kLowestBox &&
            (best.isNull() || patch.width() * patch.height() > best.width() * best.height()))
            best = patch;
    }
    return best;
}

void print(const char* what, const QRect& rect) {
    std::printf("%s %d %d %d %d\n", what, rect.x(), rect.y(), rect.width(), rect.height());
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s BEFORE.PNG [AFTER.PNG [CLOSED.PNG]]\n", argv[0]);
        return 2;
    }
    const QImage before =
        QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    const QImage after = QImage(QString::fromLocal8Bit(argv[std::min(argc - 1, 2)]))
                             .convertToFormat(QImage::Format_RGB32);
    // Without a photograph after the box, everything that changed came with it.
    const QImage closed =
        argc == 4 ? QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_RGB32)
                  : before;
    if (before.isNull() || after.isNull() || closed.isNull() || before.size() != after.size() ||
        closed.size() != before.size()) {
        std::fprintf(stderr, "two pictures of one size wanted\n");
        return 2;
    }
    const QRgb silver = qRgb(192, 192, 192);
    // The window's bare silver is one patch; a desktop's pattern may hold
    // specks of it too.
    const QRect window = largestPatch(before.width(), before.height(),
                                      [&](int x, int y) { return before.pixel(x, y) == silver; });
    if (argc == 2) {
        if (window.isNull())
            return 1;
        print("window", window);
        return 0;
    }
    const QRect box = boxOf(before, after, closed);
    if (window.isNull() || box.isNull()) {
        std::fprintf(stderr, "no %s found\n", window.isNull() ? "window" : "box");
        return 1;
    }
    print("window", window);
    print("box", box);
    const QPoint offset = box.center() - window.center();
    std::printf("offset %d %d\n", offset.x(), offset.y());
    return 0;
}
