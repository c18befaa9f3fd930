/*
 * Prepares transmitter records for use: fetches the stored one, fills form defaults, and sets the
 * province fields through the shared address-code helper.
 */
#include "core/records/transmitterrules.h"

#include "core/records/addresscodes.h"
#include "core/store/recordfile.h"

namespace t4e {

namespace {

constexpr qint64 kUnsetSerial = 10'000'000;
constexpr qint64 kFirstLaserSerial = 94'700'001;

} // namespace

std::optional<Record> storedTransmitter(RecordFile &transmitters)
{
    return transmitters.fetchNumber(1);
}

void prepareTransmitterForForm(Record &transmitter)
{
    transmitter.setText(tra::FEDDATATYPE, u"1");
    // Anything below 10'000'000 counts as unset, so 0 becomes 94'700'001 while 10'000'000 stays. A
    // second call changes nothing, since the first serial is above the limit.
    if (transmitter.number(tra::SERIAL_R1_LASER) < kUnsetSerial)
        transmitter.setNumber(tra::SERIAL_R1_LASER, kFirstLaserSerial);
    if (transmitter.number(tra::SERIAL_R1_MFILE) < kUnsetSerial)
        transmitter.setNumber(tra::SERIAL_R1_MFILE, 0);
}

void applyTransmitterProvince(Record &transmitter, RecordFile &lookup, const QString &province,
                              qint64 provinceId)
{
    applyProvince(transmitter, lookup, {tra::PROV, tra::PDL_PROV, -1, tra::PDL_COUNTRY}, province,
                  provinceId);
}

} // namespace t4e
