// The stored pictures are what the committed generator draws, so the
// artwork and its source cannot drift apart.

#include "PictureAnalysis.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(Generator, RedrawsTheStoredPicturesPixelForPixel) {
    QTemporaryDir folder;
    QTemporaryDir iconFolder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(iconFolder.isValid());
    QProcess generator;
    // The order of the arguments matters: the pictures are looked for in the first folder and the
    // theme icons in the second.
    generator.start(QStringLiteral(VANTREL_DRAW_PICTURES), {folder.path(), iconFolder.path()});
    // False after 60 seconds and also when the program could not be started. The exit status is
    // checked before the exit code, which means something only after a normal exit.
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    for (const char* name : {"circuit.png", "calculate.png", "exit.png", "icon.png"}) {
        const QImage drawn =
            QImage(folder.filePath(QLatin1String(name))).convertToFormat(QImage::Format_ARGB32);
        const QImage stored = storedPicture(QLatin1String(name));
        // Two null images compare equal, so a picture missing on both sides would otherwise pass.
        ASSERT_FALSE(drawn.isNull()) << name;
        EXPECT_EQ(drawn, stored) << name << " differs from what the generator draws";
    }
    for (const int size : {16, 22, 24, 48, 64, 128, 256}) {
        const QString name = QStringLiteral("%1x%1.png").arg(size);
        // Both sides are converted to one format because QImage treats images of different formats
        // as different, whatever their pixels.
        const QImage drawn =
            QImage(iconFolder.filePath(name)).convertToFormat(QImage::Format_ARGB32);
        const QImage stored = QImage(QStringLiteral(VANTREL_STORED_ICONS "/") + name)
                                  .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(drawn.isNull()) << name.toStdString();
        EXPECT_EQ(drawn, stored) << name.toStdString() << " differs from what the generator draws";
    }
}

} // namespace
