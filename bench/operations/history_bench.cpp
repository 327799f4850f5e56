// What a pick and a Ctrl+C cost against the length of the history, measured
// on the program's own classes: the pick, the history copy and the history
// model with stand-ins for the dialog, the store and the timer ("logic"), and
// the same through the real main window with its list view on Qt's offscreen
// platform ("window").
//
//   history_bench [--sizes 10,1000,100000] [--levels logic,window]
//                 [--rounds R] [--ops K]
//
// Each history is filled as picks fill it, one entry after another on top,
// only without the dialog and the store, so 100,000 entries need no 100,000
// dialogs. One history of each size then serves R rounds, each of which runs
// every operation K times on every size, the sizes in another order each
// round so that drift of a noisy machine spreads over all of them alike:
//
//   pick         Run!: the scripted dialog confirms a new colour, which goes
//                on top of the history
//   copy-top     Ctrl+C on the newest entry, then the end of its receipt
//   copy-bottom  the same on the oldest entry
//
// Selecting the entry before a copy is not part of the copy. On the window
// level each operation includes the layout and painting it causes.
//
// Output, tab-separated on stdout:
//   fill   LEVEL SIZE MICROSECONDS     filling the history
//   heap   LEVEL SIZE BYTES_PER_1000   what the filled history holds over
//                                      the empty one (malloc's in-use bytes,
//                                      mmapped blocks included), averaged
//                                      per 1,000 entries
//   time   LEVEL OP SIZE MEDIAN_NS SAMPLES
//
// Under callgrind (valgrind --tool=callgrind --instr-atstart=no
// --collect-atstart=no) only the operations themselves are instrumented and
// collected, and the counts of each (level, op, size) are dumped under the
// name "LEVEL OP SIZE K"; divide by K for one operation. Nothing is timed
// then, and neither fill nor heap is reported.

#include "main_window/color_chooser.h"
#include "main_window/color_notation.h"
#include "main_window/color_pick.h"
#include "main_window/history_copy.h"
#include "main_window/history_model.h"
#include "main_window/history_view.h"
#include "main_window/main_window.h"
#include "settings/program_state.h"
#include "support/fakes.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>

#include <valgrind/callgrind.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace huemark;

// --- stand-ins ---------------------------------------------------------------
//
// The tests' own: the store in memory (the file a real store writes at
// every pick costs the same for any history and would only add the disk's
// noise), and timers that fire when the benchmark says so, not two
// seconds later.

using testing::FakeClipboard;
using testing::FakeServices;
using testing::FakeStore;
using testing::FakeTimer;

// A user who confirms a different colour every time.
class ConfirmingChooser final : public ColorChooser
{
public:
    ColorChoice choose(Rgb, const CustomColors::Colors &customColors) override
    {
        const Rgb chosen = m_next;
        m_next = Rgb{std::uint8_t(m_next.red + 3), std::uint8_t(m_next.green + 2), std::uint8_t(m_next.blue + 1)};
        return {chosen, customColors};
    }

private:
    Rgb m_next{0x56, 0x34, 0x12};
};

void fillHistory(HistoryModel &history, int entries)
{
    for (int i = 0; i < entries; ++i) {
        const quint32 spread = quint32(i) * 2654435761u;
        history.prepend(colorCode(Rgb{std::uint8_t(spread), std::uint8_t(spread >> 8), std::uint8_t(spread >> 16)}));
    }
}

// Lets the window do what its last change asked for: the list view's delayed
// layout, then the repaint, each of which posts the next.
void settle()
{
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// --- the two levels ----------------------------------------------------------

class Fixture
{
public:
    virtual ~Fixture() = default;
    virtual HistoryModel &history() = 0;
    virtual void fill(int entries) = 0;
    virtual void pick() = 0;
    virtual void select(int row) = 0;
    virtual void copy() = 0;
};

class LogicFixture final : public Fixture
{
public:
    HistoryModel &history() override { return m_history; }
    void fill(int entries) override { fillHistory(m_history, entries); }
    void pick() override { m_pick.run(); }
    void select(int row) override
    {
        m_history.selection().select(m_history.index(row), QItemSelectionModel::ClearAndSelect);
    }
    void copy() override
    {
        m_copy.keyDown(Qt::Key_C, Qt::ControlModifier);
        m_timer.advance(HistoryCopy::ReceiptTime);
    }

private:
    FakeStore m_store;
    FakeClipboard m_clipboard;
    FakeTimer m_timer;
    ConfirmingChooser m_chooser;
    HistoryModel m_history;
    ColorPick m_pick{m_chooser, m_clipboard, m_history, m_store};
    HistoryCopy m_copy{m_history, m_clipboard, m_timer};
};

class WindowFixture final : public Fixture
{
public:
    WindowFixture()
    {
        m_window.show();
        settle();
    }
    HistoryModel &history() override { return m_window.history(); }
    void fill(int entries) override
    {
        fillHistory(m_window.history(), entries);
        settle();
    }
    void pick() override
    {
        m_window.findChild<QAction *>(QStringLiteral("mnuRun"))->trigger();
        settle();
    }
    void select(int row) override
    {
        // As the arrow, Home and End keys do: current, selected, in sight.
        HistoryView *view = m_window.historyView();
        view->setCurrentIndex(m_window.history().index(row));
        view->scrollTo(view->currentIndex());
        settle();
    }
    void copy() override
    {
        HistoryView *view = m_window.historyView();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        QApplication::sendEvent(view, &release);
        settle();
        m_fakes.timer.advance(HistoryCopy::ReceiptTime);
        settle();
    }

private:
    FakeServices m_fakes;
    ProgramState m_state{100, false};
    ConfirmingChooser m_chooser;
    MainWindow m_window{m_state, m_fakes.services, &m_chooser};
};

std::unique_ptr<Fixture> makeFixture(const std::string &level)
{
    if (level == "logic")
        return std::make_unique<LogicFixture>();
    return std::make_unique<WindowFixture>();
}

// --- measuring ---------------------------------------------------------------

struct Options
{
    std::vector<int> sizes{10, 1000, 100000};
    std::vector<std::string> levels{"logic", "window"};
    int rounds = 5;
    int ops = 20;
};

const std::vector<std::string> Operations{"copy-top", "copy-bottom", "pick"};

using Cell = std::tuple<std::string, std::string, int>; // level, op, size

[[noreturn]] void usage()
{
    std::fprintf(stderr, "usage: history_bench [--sizes N,N,...] [--levels logic,window] [--rounds R] [--ops K]\n");
    std::exit(2);
}

template <typename T>
std::vector<T> splitList(const char *text, const std::function<T(const std::string &)> &convert)
{
    std::vector<T> out;
    std::string item;
    for (const char *p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            if (item.empty())
                usage();
            out.push_back(convert(item));
            item.clear();
            if (*p == '\0')
                break;
        } else {
            item += *p;
        }
    }
    return out;
}

int positive(const std::string &text)
{
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value <= 0 || value > 10000000)
        usage();
    return int(value);
}

Options parse(int argc, char **argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            usage();
        const char *value = argv[++i];
        if (arg == "--sizes") {
            options.sizes = splitList<int>(value, positive);
        } else if (arg == "--levels") {
            options.levels = splitList<std::string>(value, [](const std::string &level) {
                if (level != "logic" && level != "window")
                    usage();
                return level;
            });
        } else if (arg == "--rounds") {
            options.rounds = positive(value);
        } else if (arg == "--ops") {
            options.ops = positive(value);
        } else {
            usage();
        }
    }
    return options;
}

int64_t median(std::vector<int64_t> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One operation; returns its time. Under callgrind its cost is collected.
int64_t runOnce(Fixture &fixture, const std::string &op, bool underCallgrind)
{
    if (op != "pick")
        fixture.select(op == "copy-top" ? 0 : fixture.history().count() - 1);
    const auto start = std::chrono::steady_clock::now();
    if (underCallgrind)
        CALLGRIND_TOGGLE_COLLECT;
    if (op == "pick")
        fixture.pick();
    else
        fixture.copy();
    if (underCallgrind)
        CALLGRIND_TOGGLE_COLLECT;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv)
{
    // Never on a real display; and no desktop theme, which only adds
    // start-up work that has nothing to do with the history.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_PLATFORMTHEME", "");
    const Options options = parse(argc, argv);
    QApplication app(argc, argv);

    const bool underCallgrind = RUNNING_ON_VALGRIND;
    // Instruction counts do not vary, so one round will do.
    const int rounds = underCallgrind ? 1 : options.rounds;

    // Every history first, then every operation: under callgrind the
    // filling runs without instrumentation, which is switched on only once,
    // as switching it off again loses counts.
    std::map<std::pair<std::string, int>, std::unique_ptr<Fixture>> fixtures;
    for (const std::string &level : options.levels) {
        for (int size : options.sizes) {
            auto fixture = makeFixture(level);
            const auto empty = int64_t(heapInUse());
            const auto start = std::chrono::steady_clock::now();
            fixture->fill(size);
            const auto filled = std::chrono::steady_clock::now() - start;
            const auto full = int64_t(heapInUse());
            if (!underCallgrind) {
                std::printf("fill\t%s\t%d\t%lld\n", level.c_str(), size,
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(filled).count()));
                std::printf("heap\t%s\t%d\t%lld\n", level.c_str(), size,
                            static_cast<long long>((full - empty) * 1000 / size));
                std::fflush(stdout);
            }
            // The first of a kind pays for things done once (a first
            // paint, a first clipboard): not counted.
            for (const std::string &op : Operations)
                runOnce(*fixture, op, false);
            fixtures[{level, size}] = std::move(fixture);
        }
    }
    if (underCallgrind)
        CALLGRIND_START_INSTRUMENTATION;

    // One history of each size serves all rounds: the picks of all rounds
    // together lengthen even the shortest one only by rounds * K.
    std::map<Cell, std::vector<int64_t>> times;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string &level : options.levels) {
            for (std::size_t i = 0; i < options.sizes.size(); ++i) {
                // Each round in another order of sizes, so drift in the
                // machine's speed spreads over all of them.
                const int size = options.sizes[(i + std::size_t(round)) % options.sizes.size()];
                Fixture &fixture = *fixtures[{level, size}];
                for (const std::string &op : Operations) {
                    auto &cell = times[{level, op, size}];
                    for (int k = 0; k < options.ops; ++k)
                        cell.push_back(runOnce(fixture, op, underCallgrind));
                    if (underCallgrind) {
                        const std::string name = level + ' ' + op + ' ' + std::to_string(size) + ' '
                                                 + std::to_string(options.ops);
                        CALLGRIND_DUMP_STATS_AT(name.c_str());
                    }
                }
            }
        }
    }
    if (underCallgrind)
        return EXIT_SUCCESS;

    for (const auto &[cell, values] : times) {
        const auto &[level, op, size] = cell;
        std::printf("time\t%s\t%s\t%d\t%lld\t%zu\n", level.c_str(), op.c_str(), size,
                    static_cast<long long>(median(values)), values.size());
    }
    return EXIT_SUCCESS;
}
