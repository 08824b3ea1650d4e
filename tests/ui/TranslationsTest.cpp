/*
 * Checks that once installIndonesian succeeds on the application, Qt's standard dialog button
 * texts and the labels of the Qt-drawn file dialog read in Indonesian. Each standard button is set
 * alone on one button box and its text compared. The file dialog is put in save mode, and its
 * label texts are gathered into one list that is searched. Finally every translator owned by the
 * application is removed.
 */
#include "ui/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace kidora;

// The standard buttons and the file dialog speak Indonesian once the
// program's own translation is in place.
TEST(TranslationsTest, StandardTextsAreIndonesian)
{
    ASSERT_TRUE(installIndonesian(*qApp));
    const struct
    {
        QDialogButtonBox::StandardButton button;
        const char *text;
    } buttons[] = {
        { QDialogButtonBox::Ok, "OK" },
        { QDialogButtonBox::Cancel, "Batal" },
        { QDialogButtonBox::Save, "Simpan" },
        { QDialogButtonBox::Open, "Buka" },
        { QDialogButtonBox::Close, "Tutup" },
        { QDialogButtonBox::Yes, "&Ya" },
        { QDialogButtonBox::No, "&Tidak" },
    };
    QDialogButtonBox box;
    for (const auto &b : buttons) {
        box.setStandardButtons(b.button);
        EXPECT_EQ(box.button(b.button)->text(), b.text) << b.text;
    }
    QFileDialog dialog;
    // Without this option the platform's own dialog could be shown, and its texts would not be
    // QLabel children to collect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    EXPECT_TRUE(labels.contains("Cari di:")) << labels.join("|").toStdString();
    EXPECT_TRUE(labels.contains("&Nama berkas:")) << labels.join("|").toStdString();
    // Leave the other tests of this program with Qt's own texts.
    for (QTranslator *t : qApp->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(t);
}
