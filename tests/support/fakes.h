/*
 * Stands in for the settings, clipboard, message, help, timer and colour services with objects in
 * memory that a test can inspect and steer. The overrides note what reached them in public fields,
 * and the test sets answers beforehand in others, such as failCommits, answer and confirm. Two of
 * them hold work back: saved settings wait for commit(), and delayed callbacks wait for advance()
 * to move the clock.
 */
#pragma once

#include "help/help.h"
#include "main_window/color_chooser.h"
#include "main_window/history_copy.h"
#include "platform/clipboard.h"
#include "platform/delay_timer.h"
#include "platform/message_boxes.h"
#include "platform/terminator.h"
#include "settings/settings.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <chrono>
#include <functional>
#include <vector>

namespace huemark::testing {

// A store in memory that records what reached "disk" and when.
class FakeStore final : public SettingsStore
{
public:
    QString get(const QString &section, const QString &key, const QString &fallback) override
    {
        ++reads;
        const QString at = section + u'/' + key;
        // Looks in stored alone, so a saved value stays invisible until commit() succeeds. A key
        // stored with empty text yields that text; the fallback is for missing keys.
        return stored.contains(at) ? stored.value(at) : fallback;
    }
    void save(const QString &section, const QString &key, const QString &text) override
    {
        // A second save of the same key before a commit replaces the first.
        pending.insert(section + u'/' + key, text);
    }
    bool commit() override
    {
        ++commits;
        if (failCommits) {
            // A failed commit drops the waiting values, so a later successful one does not write
            // them unless they are saved again.
            pending.clear();
            return false;
        }
        for (auto it = pending.begin(); it != pending.end(); ++it)
            stored.insert(it.key(), it.value());
        pending.clear();
        return true;
    }

    // Where a value of the settings table sits in stored and pending.
    template <typename T>
    static QString path(const Settings::Value<T> &value)
    {
        return value.section + u'/' + value.key;
    }

    QMap<QString, QString> stored;
    QMap<QString, QString> pending;
    int reads = 0;
    int commits = 0;
    bool failCommits = false;
};

class FakeClipboard final : public Clipboard
{
public:
    void clear() override
    {
        text.clear();
        calls.append(QStringLiteral("clear"));
    }
    void setText(const QString &value) override
    {
        text = value;
        // Setting empty text still leaves "set " in the list, distinct from "clear".
        calls.append(QStringLiteral("set ") + value);
    }

    QString text;
    QStringList calls;
};

class FakeMessageBoxes final : public MessageBoxes
{
public:
    void show(const QString &text, const QString &title) override { shown.append({text, title}); }
    QList<QPair<QString, QString>> shown;
};

class FakeTerminator final : public Terminator
{
public:
    // Returns to the caller, so code after the call still runs in a test.
    void terminate() override { ++terminations; }
    int terminations = 0;
};

// A help window that records what it is asked to show and answers as told.
class FakeHelpSystem final : public HelpSystem
{
public:
    enum class Shown { Contents, Index, Topic, HelpOnHelp, Closed };
    struct Call
    {
        Shown what;
        QObject *owner = nullptr;
        QString helpFile{};
        QString keyword{}; // of the index
        // Stays 0 for calls that carry no topic; check what before reading it.
        int topic = 0;
    };

    bool showContents(QObject *owner, const QString &helpFile) override
    {
        return record({.what = Shown::Contents, .owner = owner, .helpFile = helpFile});
    }
    bool showIndex(QObject *owner, const QString &helpFile, const QString &keyword) override
    {
        return record({.what = Shown::Index, .owner = owner, .helpFile = helpFile, .keyword = keyword});
    }
    bool showTopic(QObject *owner, const QString &helpFile, int topic) override
    {
        return record({.what = Shown::Topic, .owner = owner, .helpFile = helpFile, .topic = topic});
    }
    bool showHelpOnHelp(QObject *owner, const QString &helpFile) override
    {
        return record({.what = Shown::HelpOnHelp, .owner = owner, .helpFile = helpFile});
    }
    bool close() override { return record({.what = Shown::Closed}); }

    std::vector<Shown> shown() const
    {
        std::vector<Shown> result;
        for (const Call &call : calls)
            result.push_back(call.what);
        return result;
    }

    bool answer = true;
    std::vector<Call> calls;
    std::function<void(const Call &)> onCall;

private:
    // The call is stored before onCall runs and answer is read after it, so the hook can find the
    // call in calls and still choose its result.
    bool record(Call call)
    {
        calls.push_back(std::move(call));
        if (onCall)
            onCall(calls.back());
        return answer;
    }
};

// Timers that fire only when the test advances the clock. As with Qt's, a
// callback runs unless the context it was given has gone; one given no
// context always runs.
class FakeTimer final : public DelayTimer
{
public:
    void start(std::chrono::milliseconds delay, const QObject *context, std::function<void()> callback) override
    {
        pending.push_back({now + delay, context, context != nullptr, std::move(callback)});
    }
    void advance(std::chrono::milliseconds by)
    {
        // The clock jumps to its end before anything runs. In advance(100) from 0, a callback due
        // at 10 that starts a 50 ms timer makes it due at 150, not 60, so it waits for a later
        // advance.
        now += by;
        for (bool fired = true; fired;) {
            fired = false;
            // Due timers run in the order they were started, not by due time.
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (it->due <= now) {
                    // The entry is taken out before its callback runs, because the callback may
                    // start a timer and so invalidate the iterator. The break restarts the scan
                    // for the same reason.
                    auto callback = std::move(it->callback);
                    const bool alive = !it->bound || !it->context.isNull();
                    pending.erase(it);
                    if (alive) {
                        ++ran;
                        callback();
                    }
                    fired = true;
                    break;
                }
            }
        }
    }

    struct Pending
    {
        std::chrono::milliseconds due;
        QPointer<const QObject> context;
        // Tells a context that has been destroyed from one never given; the QPointer is null in
        // both cases.
        bool bound;
        std::function<void()> callback;
    };
    std::chrono::milliseconds now{0};
    std::vector<Pending> pending;
    // Callbacks that have run.
    int ran = 0;
};

// A colour dialog whose user is a script.
class ScriptedChooser final : public ColorChooser
{
public:
    struct Seen
    {
        Rgb openedOn;
        CustomColors::Colors customColors;
    };

    ColorChoice choose(Rgb start, const CustomColors::Colors &customColors) override
    {
        seen.push_back({start, customColors});
        // Starts as a cancelled choice. Edits to the custom colours are returned even when confirm
        // is false.
        ColorChoice choice{std::nullopt, customColors};
        if (editCustomColors)
            editCustomColors(choice.customColors);
        if (confirm)
            choice.color = answer;
        return choice;
    }

    bool confirm = true;
    Rgb answer;
    std::function<void(CustomColors::Colors &)> editCustomColors;
    std::vector<Seen> seen;
};

} // namespace huemark::testing
