#pragma once

#include <QLabel>
#include <QStringList>

namespace t4e {

// The five name-and-address lines beside a list, in a fixed-pitch font and
// cut at the width the slips and labels print them with (35 characters for
// a payer, 45 for a recipient's facts).
class AddressBlock : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kLines = 5;

    explicit AddressBlock(int width, QWidget *parent = nullptr);

    void showLines(const QStringList &lines);
    // The lines shown, always five.
    QStringList lines() const;

private:
    int m_width;
};

} // namespace t4e
