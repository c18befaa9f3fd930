// One station of the two-station test: an operator who selects over and
// over in a shared working folder. Each round tags every record of the job
// in one batch, checks that the operator's picks are all there, clears
// them and checks that none is left. Ends with every record tagged.
// Exit status 0 when every check held, 1 otherwise (the reason on stderr).
//
//   tagstation WORKDIR USER JOB RECORDS ROUNDS

#include "core/base/messageservice.h"
#include "core/selection/tagstore.h"
#include "core/store/recordstore.h"

#include <QCoreApplication>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace t4e;

namespace {

// Any message of the store is a failure of the station.
class FailOnMessage : public MessagePresenter
{
public:
    MessageButton present(const MessageRequest &request) override
    {
        std::fprintf(stderr, "message: %s %s\n", qPrintable(request.title), qPrintable(request.text));
        failed = true;
        return request.defaultButton;
    }
    bool failed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: tagstation WORKDIR USER JOB RECORDS ROUNDS\n");
        return 2;
    }
    StoreLocations locations;
    locations.programDir = args[1] + u'/';
    const qint32 user = args[2].toInt();
    const auto job = qint16(args[3].toInt());
    const int records = args[4].toInt();
    const int rounds = args[5].toInt();

    FailOnMessage presenter;
    MessageService::instance().setPresenter(&presenter);
    RecordStore store([locations] { return locations; });
    setTagUser(user);
    QList<TagStore::Pick> picks;
    for (int id = 1; id <= records; ++id)
        picks.append({id, QString::number(id)});

    const auto check = [&](const char *when, int expected) {
        TagStore tags(store);
        const qsizetype found = tags.taggedRecords(job).size();
        if (found != expected)
            std::fprintf(stderr, "user %d %s: %lld picks, not %d\n", user, when,
                         static_cast<long long>(found), expected);
        return found == expected;
    };
    for (int round = 0; round < rounds; ++round) {
        {
            TagStore tags(store);
            tags.tagRecords(job, picks);
        }
        if (!check("after tagging", records))
            return 1;
        {
            TagStore tags(store);
            tags.clearTags(job);
        }
        if (!check("after clearing", 0))
            return 1;
    }
    {
        TagStore tags(store);
        tags.tagRecords(job, picks);
    }
    return check("at the end", records) && !presenter.failed ? 0 : 1;
}
