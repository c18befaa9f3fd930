#pragma once

#include <QComboBox>
#include <QStringView>

namespace t4e {

// A drop-down list whose choices come as one text with "|" between them;
// the choice is read back and set by its number, counted from 1.
class DropDownList : public QComboBox
{
    Q_OBJECT

public:
    explicit DropDownList(QWidget *parent = nullptr);
    DropDownList(QStringView choices, QWidget *parent = nullptr);

    void setChoices(QStringView choices);
    // 0 when nothing is chosen.
    int choice() const { return currentIndex() + 1; }
    // False, and the choice unchanged, for a number that is no choice.
    bool setChoice(int number);

signals:
    // The user picked a choice.
    void choiceAccepted(int number);
};

} // namespace t4e
