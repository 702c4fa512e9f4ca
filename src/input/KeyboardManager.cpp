/*
 * Keeps recently used keys packed at the front of an array and encodes each key's state in one
 * timer: below 5000 it is down, from 5000 on it counts out its release. Press and release write
 * the entries between steps, the queries read them, and the update ages them and drops the
 * finished ones. A fresh press therefore shows only until the next update with a positive elapsed
 * time.
 */
#include "input/KeyboardManager.h"

#include "common/LogSink.h"
#include "input/InputTap.h"

#include <algorithm>

KeyboardManager::KeyboardManager(LogSink *log)
{
    if (log)
        log->logMessage(QStringLiteral("<font color=lime>初始化键盘管理器</font>"));
}

const KeyboardManager::Entry *KeyboardManager::find(int key) const
{
    for (int i = 0; i < count; ++i)
        if (entries[i].key == key)
            return &entries[i];
    return nullptr;
}

void KeyboardManager::press(int key)
{
    if (tap)
        tap->keyEvent(true, key);
    for (int i = 0; i < count; ++i) {
        if (entries[i].key == key) {
            entries[i].timer = 0;
            // The toggle lives only as long as the entry: once that is dropped, the next press
            // starts at false again.
            entries[i].toggle = !entries[i].toggle;
            entries[i].releaseDue = false;
            return;
        }
    }
    // The tap has already been told of the press; a full table ignores the key.
    if (count >= kCapacity)
        return;
    entries[count] = Entry{key, 0, false, false};
    ++count;
}

void KeyboardManager::release(int key)
{
    if (tap)
        tap->keyEvent(false, key);
    for (int i = 0; i < count; ++i) {
        if (entries[i].key != key)
            continue;
        if (entries[i].timer == 0) {
            entries[i].releaseDue = true;
            continue;
        }
        // Held time carries over: 120 becomes 5120 and lingers for 80 more, while 300 becomes 5300
        // and goes at the next update.
        entries[i].timer += 5000;
        entries[i].released = true;
    }
}

void KeyboardManager::update(int elapsed)
{
    int i = 0;
    while (i < count) {
        Entry &e = entries[i];
        e.released = false;
        if (e.releaseDue) {
            e.releaseDue = false;
            e.timer = 5000;
            e.released = true;
            ++i;
            continue;
        }
        if (e.timer > 5199) {
            std::move(entries.begin() + i + 1, entries.begin() + count, entries.begin() + i);
            --count;
            entries[count] = Entry{};
            // The following entry has moved into index i, so i must not advance.
            continue;
        }
        // The cap at 4999 keeps a long-held key out of the release range.
        if (e.timer < 4999)
            e.timer = std::min(e.timer + elapsed, 4999);
        else if (e.timer > 4999)
            e.timer = std::min(e.timer + elapsed, 5200);
        ++i;
    }
}

bool KeyboardManager::justPressed(int key, bool *toggle) const
{
    const Entry *e = find(key);
    if (toggle)
        *toggle = e ? e->toggle : false;
    return e && e->timer == 0;
}

bool KeyboardManager::isDown(int key, bool *toggle) const
{
    const Entry *e = find(key);
    if (toggle)
        *toggle = e ? e->toggle : false;
    return e && e->timer < 5000;
}

bool KeyboardManager::justReleased(int key, bool *toggle) const
{
    const Entry *e = find(key);
    if (toggle)
        *toggle = e ? e->toggle : false;
    return e && e->released;
}
