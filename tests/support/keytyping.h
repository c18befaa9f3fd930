#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace t4e::test {

// Types text into a widget key by key, as a keyboard does. Unlike
// QTest::keyClicks it also types letters beyond ASCII ("é", "Œ", "Ć"),
// each as a key press that carries the character.
inline void typeKeys(QWidget *widget, const QString &text)
{
    for (QChar ch : text) {
        if (ch.unicode() < 0x80 && ch.isPrint())
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

} // namespace t4e::test
