/*
 * Turns panels and widgets into Lua tables and applies such tables to them again. Tables of key
 * names and member pointers drive both directions, so a float or flag listed there is exported and
 * read under one key. The push functions leave a single new table on the Lua stack, a panel's
 * holding those of its widgets. The read functions change just the fields a record supplies, then
 * bring dependent values back into range and report a changed z to the owner. The create functions
 * check name and kind first, add the object with basic values and let the matching read function
 * fill in the rest.
 */
#include "script/InterfaceRecords.h"

#include "script/LuaFields.h"
#include "script/ScriptHost.h"
#include "ui/InterfaceManager.h"

#include <algorithm>
#include <optional>

extern "C" {
#include <lua.h>
}

namespace {

// Ties a script key to a float member of Record. Writer and reader loop over the same array, so
// adding an entry extends both at once.
template <typename Record>
struct FloatField {
    const char *name;
    float Record::*field;
};

// The script's keys differ from the member names here: a, b and c are the three rotations, w and h
// the size.
constexpr FloatField<Panel> kPanelPlace[] = {
    {"x", &Panel::x},    {"y", &Panel::y},    {"z", &Panel::z},     {"a", &Panel::rotX},
    {"b", &Panel::rotY}, {"c", &Panel::rotZ}, {"w", &Panel::width}, {"h", &Panel::height},
};
constexpr FloatField<Panel::Background> kBackgroundPlace[] = {
    {"texx", &Panel::Background::texx},
    {"texy", &Panel::Background::texy},
    {"texw", &Panel::Background::texw},
    {"texh", &Panel::Background::texh},
};
constexpr FloatField<Rgba> kColour[] = {{"texr", &Rgba::r}, {"texg", &Rgba::g}, {"texb", &Rgba::b}, {"texa", &Rgba::a}};

constexpr FloatField<Widget> kWidgetPlace[] = {
    {"x", &Widget::x}, {"y", &Widget::y}, {"z", &Widget::z}, {"w", &Widget::w}, {"h", &Widget::h},
};
// The icon of buttons and the picture of labels.
constexpr FloatField<Widget> kWidgetPicture[] = {
    {"texr", &Widget::texr}, {"texg", &Widget::texg}, {"texb", &Widget::texb}, {"texa", &Widget::texa},
    {"texx", &Widget::texx}, {"texy", &Widget::texy}, {"texw", &Widget::texw}, {"texh", &Widget::texh},
};

// The same pairing for the boolean members of a widget.
struct BoolField {
    const char *name;
    bool Widget::*field;
};
// `clicked` is the interface's own: scripts read it.
constexpr BoolField kWidgetFlags[] = {
    {"enabled", &Widget::enabled}, {"visible", &Widget::visible}, {"highlight", &Widget::highlight},
    {"pressed", &Widget::pressed}, {"changed", &Widget::changed}, {"uselock", &Widget::uselock},
};

// The number of lines a list kind may hold, and 0 for kinds without lines. Callers test for a
// result above 0 to recognise a list, so a new list kind has to be added here to get its line
// fields exported and read.
int lineLimit(int kind)
{
    return kind == DropDownList ? Widget::kDropDownLines : kind == TextList ? Widget::kTextListLines : 0;
}

// The kind decides which optional keys exist: a caption in the record of a slider, for example, is
// neither exported nor read.
bool hasCaption(int kind)
{
    return kind == PushButton || kind == CheckBox || kind == RadioButton || kind == Label;
}

bool hasPicture(int kind)
{
    return kind == PushButton || kind == Label;
}

bool hasValue(int kind)
{
    return kind == Slider || kind == ProgressBar;
}

template <typename Record, size_t N>
void writeFloats(lua_State *L, int table, const Record &record, const FloatField<Record> (&fields)[N])
{
    for (const auto &f : fields)
        writeNumber(L, table, f.name, double(record.*f.field));
}

// A missing or unusable number leaves its member as it was, so a record may hold just the values
// to change.
template <typename Record, size_t N>
void readFloats(lua_State *L, int table, Record &record, const FloatField<Record> (&fields)[N])
{
    for (const auto &f : fields)
        if (const auto v = readFloat(L, table, f.name))
            record.*f.field = *v;
}

// Inside this namespace the unqualified name finds this overload and hides the global one, hence
// the :: in the call.
void readBool(lua_State *L, int table, const char *key, bool &out)
{
    if (const auto v = ::readBool(L, table, key))
        out = *v;
}

void readText(lua_State *L, int table, const char *key, QString &out)
{
    if (const auto v = ::readText(L, table, key, kMaxScriptTextBytes))
        out = *v;
}

// Style 0 returns the palette unchanged, and 1 to 5 pick a preset one place lower: style 3 takes
// kPresets[2], Orange. The style must already be below kColourStyles, which colourStyle checks.
Palette styled(Palette palette, int style)
{
    static constexpr PalettePreset kPresets[] = {PalettePreset::Blue, PalettePreset::BlueFlat, PalettePreset::Orange,
                                                 PalettePreset::OrangeFlat, PalettePreset::Invisible};
    if (style > 0)
        applyPreset(palette, kPresets[style - 1]);
    return palette;
}

// A missing or out-of-range colour gives nothing, which callers take as "keep the palette". That
// differs from style 0, which puts the kind's own palette back.
std::optional<int> colourStyle(lua_State *L, int table)
{
    const auto style = readInt(L, table, "color");
    if (!style || *style < 0 || *style >= kColourStyles)
        return std::nullopt;
    return style;
}

// The picture a `texture` field names: an entry of the host's list, or none for −1. Nothing
// for an index the list does not have.
std::optional<const ScriptTexture *> textureOf(lua_State *L, int table, const std::vector<ScriptTexture> &textures)
{
    const auto index = readInt(L, table, "texture");
    if (!index || *index < -1 || *index >= int(textures.size()))
        return std::nullopt;
    // Two levels of absence: an empty optional means leave the picture alone, while an optional
    // holding nullptr means remove it. With three textures, −1 removes, 0 to 2 select and 3
    // changes nothing. The pointer refers into the vector, so it must be used before the vector
    // changes.
    return *index < 0 ? nullptr : &textures[size_t(*index)];
}

// Leaves the new list on the stack for the caller to store. Entries count from 0, as readLines
// expects, and `size` tells a script where they end.
void pushLines(lua_State *L, const Widget &w)
{
    const int count = int(w.line.size());
    lua_createtable(L, count, 1);
    for (int i = 0; i < count; ++i) {
        const QByteArray bytes = w.line[i].toUtf8();
        lua_pushlstring(L, bytes.constData(), size_t(bytes.size()));
        // The string is on top, so the list is at −2; storing the string pops it and the list is
        // on top again for the next round.
        popIntoEntry(L, -2, i);
    }
    writeNumber(L, -1, "size", count);
}

// The `line` list: strings from index 0, as many as its `size` says (or up to the first
// missing entry), at most the kind's number of lines. Entries that are not strings are skipped.
std::optional<QStringList> readLines(lua_State *L, int table, int limit)
{
    pushField(L, table, "line");
    // No list at all must stay distinct from an empty one: the first keeps the widget's lines, the
    // second clears them.
    if (lua_type(L, -1) != LUA_TTABLE) {
        lua_pop(L, 1);
        return std::nullopt;
    }
    const int list = lua_gettop(L);
    const auto size = readInt(L, list, "size");
    QStringList lines;
    // The limit counts accepted lines, not entries looked at. With a limit of 3 and a size of 5,
    // the entries "a", 7, "b", "c", "d" give a, b and c.
    for (int i = 0; lines.size() < limit && (size ? i < *size : true); ++i) {
        pushEntry(L, list, i);
        const int type = lua_type(L, -1);
        // The type is tested first because lua_tolstring would convert a number in place. Strings
        // above the byte limit are skipped like entries of another type.
        if (type == LUA_TSTRING) {
            size_t length = 0;
            const char *bytes = lua_tolstring(L, -1, &length);
            if (length <= size_t(kMaxScriptTextBytes))
                lines << QString::fromUtf8(bytes, qsizetype(length));
        }
        lua_pop(L, 1);
        // A gap ends the list just when no size was given; with a size, the entries behind the gap
        // are still read.
        if (type == LUA_TNIL && !size)
            break;
    }
    lua_pop(L, 1);
    return lines;
}

// Lists keep their count, current and first lines within the lines they hold.
void settleLines(Widget &w)
{
    // The line count must be settled first, since both positions are clamped against it. With 3
    // lines, a linecount of 10 and a currentline of 5 become 3 and 2. For an empty list the inner
    // max keeps the upper bound at 0 instead of −1, as std::clamp needs bounds in order.
    w.linecount = std::clamp(w.linecount, 0, int(w.line.size()));
    w.lineperscreen = std::max(1, w.lineperscreen);
    w.currentline = std::clamp(w.currentline, 0, std::max(0, w.linecount - 1));
    w.startline = std::clamp(w.startline, 0, std::max(0, w.linecount - 1));
}

} // namespace

// Leaves one table on the stack. Operation, panel and name are the keys by which an UpdateWidget
// command finds the widget, so a script can alter this record and send it back. The reader also
// takes `color`, `texture`, `drawmodel`, `drawunit` and `largefont`, which are not exported.
void pushWidgetRecord(lua_State *L, const Widget &w)
{
    lua_createtable(L, 0, 32);
    const int t = lua_gettop(L);
    writeNumber(L, t, "operation", 6);
    writeText(L, t, "panel", w.panel ? w.panel->name : QString());
    writeText(L, t, "name", w.name);
    writeFloats(L, t, w, kWidgetPlace);
    for (const BoolField &f : kWidgetFlags)
        writeBool(L, t, f.name, w.*f.field);
    writeBool(L, t, "clicked", w.clicked);
    writeNumber(L, t, "widget", w.widget);
    if (hasCaption(w.widget))
        writeText(L, t, "caption", w.caption);
    if (hasPicture(w.widget))
        writeFloats(L, t, w, kWidgetPicture);
    switch (w.widget) {
    // A radio button has everything a check box has plus its group, so it falls through to
    // `checked`.
    case RadioButton: writeNumber(L, t, "group", w.group); [[fallthrough]];
    case CheckBox: writeBool(L, t, "checked", w.checked); break;
    case Slider: writeBool(L, t, "vertical", w.vertical); break;
    case ProgressBar: writeBool(L, t, "showtext", w.showtext); break;
    case TextList:
        writeNumber(L, t, "lineperscreen", w.lineperscreen);
        writeNumber(L, t, "startline", w.startline);
        break;
    default: break;
    }
    if (hasValue(w.widget)) {
        writeNumber(L, t, "maxvalue", double(w.maxvalue));
        writeNumber(L, t, "value", double(w.value));
    }
    if (lineLimit(w.widget) > 0) {
        writeNumber(L, t, "linecount", w.linecount);
        writeNumber(L, t, "currentline", w.currentline);
        // The list is pushed above the record and popIntoField takes it off again, leaving the
        // record on top for the caller.
        pushLines(L, w);
        popIntoField(L, t, "line");
    }
}

// Leaves one table on the stack, with the widgets' records stored beside the panel's own keys. The
// size passed to lua_createtable is just a hint that saves growing the table.
void pushPanelRecord(lua_State *L, const Panel &p)
{
    lua_createtable(L, 0, 24 + int(p.widgets.size()));
    const int t = lua_gettop(L);
    writeNumber(L, t, "operation", 5);
    writeText(L, t, "name", p.name);
    writeText(L, t, "caption", p.caption);
    writeFloats(L, t, p, kPanelPlace);
    writeBool(L, t, "enabled", p.interactive);
    writeBool(L, t, "visible", p.visible);
    writeFloats(L, t, p.background.colour, kColour);
    writeFloats(L, t, p.background, kBackgroundPlace);
    for (const auto &w : p.widgets) {
        pushWidgetRecord(L, *w);
        const QByteArray name = w->name.toUtf8();
        lua_pushlstring(L, name.constData(), size_t(name.size()));
        // lua_rawset wants the key below the value, but the record was pushed before its name, so
        // the name is moved beneath it. The call then pops both.
        lua_insert(L, -2);
        lua_rawset(L, t);
    }
}

void readPanelRecord(lua_State *L, int record, Panel &p, const std::vector<ScriptTexture> &textures)
{
    record = absoluteIndex(L, record);
    // Remembered so that the end of the function can tell whether the record really moved the
    // panel in depth.
    const float z = p.z;
    readFloats(L, record, p, kPanelPlace);
    readFloats(L, record, p.background.colour, kColour);
    readFloats(L, record, p.background, kBackgroundPlace);
    readBool(L, record, "enabled", p.interactive);
    readBool(L, record, "visible", p.visible);
    readText(L, record, "caption", p.caption);
    if (const auto texture = textureOf(L, record, textures)) {
        const ScriptTexture *t = *texture;
        // A null entry stands for "no picture" and passes an empty source and image.
        p.setBackgroundImage(t ? t->source : QString(), t ? t->picture : QImage());
    }
    // Starts from a fresh dark palette and not from the current one, so styles do not pile up and
    // style 0 undoes an earlier one.
    if (const auto style = colourStyle(L, record))
        p.palette = styled(darkPalette(), *style);
    // Done last, when the new z is in place. A record that repeats the old z, as an exported one
    // does, does not raise the panel.
    if (p.z != z && p.owner)
        p.owner->raise(&p);
}

// The widget's kind is fixed: a `widget` key in the record is not read, and the kind alone decides
// which of the optional keys count.
void readWidgetRecord(lua_State *L, int record, Widget &w, const std::vector<ScriptTexture> &textures)
{
    record = absoluteIndex(L, record);
    const float z = w.z;
    readFloats(L, record, w, kWidgetPlace);
    for (const BoolField &f : kWidgetFlags)
        readBool(L, record, f.name, w.*f.field);
    if (const auto style = colourStyle(L, record))
        w.palette = styled(defaultPalette(), *style);
    if (hasCaption(w.widget))
        readText(L, record, "caption", w.caption);
    if (hasPicture(w.widget)) {
        readFloats(L, record, w, kWidgetPicture);
        if (const auto texture = textureOf(L, record, textures)) {
            const ScriptTexture *t = *texture;
            w.picture = t ? t->picture : QImage();
            w.pictureSource = t ? t->source : QString();
        }
    }
    switch (w.widget) {
    case PushButton:
        // Negative numbers all end up as −1; −7 is stored as −1, for example.
        if (const auto v = readInt(L, record, "drawmodel"))
            w.drawmodel = std::max(-1, *v);
        if (const auto v = readInt(L, record, "drawunit"))
            w.drawunit = std::max(-1, *v);
        break;
    case RadioButton:
        if (const auto v = readInt(L, record, "group"))
            w.group = *v;
        [[fallthrough]];
    case CheckBox: readBool(L, record, "checked", w.checked); break;
    case Slider: readBool(L, record, "vertical", w.vertical); break;
    case Label: readBool(L, record, "largefont", w.largefont); break;
    case ProgressBar: readBool(L, record, "showtext", w.showtext); break;
    case TextList:
        if (const auto v = readInt(L, record, "lineperscreen"))
            w.lineperscreen = *v;
        if (const auto v = readInt(L, record, "startline"))
            w.startline = *v;
        break;
    default: break;
    }
    if (hasValue(w.widget)) {
        // Both numbers are read before either is limited, so their order in the record does not
        // matter. Raising maxvalue from 10 to 100 along with a value of 60 keeps the 60, while a
        // record with just a maxvalue of 20 pulls an existing value of 35 down to 20. A negative
        // maximum becomes 0, which keeps the clamp's bounds in order.
        if (const auto v = readFloat(L, record, "maxvalue"))
            w.maxvalue = *v;
        if (const auto v = readFloat(L, record, "value"))
            w.value = *v;
        w.maxvalue = std::max(0.0f, w.maxvalue);
        w.value = std::clamp(w.value, 0.0f, w.maxvalue);
    }
    if (const int limit = lineLimit(w.widget); limit > 0) {
        // New lines first set the count to their number; a linecount in the same record may then
        // lower it. settleLines runs even without new lines, because the count and positions may
        // have been changed by themselves.
        if (const auto lines = readLines(L, record, limit)) {
            w.line = *lines;
            w.linecount = int(lines->size());
        }
        if (const auto v = readInt(L, record, "linecount"))
            w.linecount = *v;
        if (const auto v = readInt(L, record, "currentline"))
            w.currentline = *v;
        settleLines(w);
    }
    if (w.z != z && w.panel)
        w.panel->reorder(&w);
}

// The name is the one required field; missing numbers start as 0 and a missing caption as empty.
Panel *createPanel(lua_State *L, int record, InterfaceManager &ui, const std::vector<ScriptTexture> &textures)
{
    record = absoluteIndex(L, record);
    const auto name = ::readText(L, record, "name", kMaxScriptTextBytes);
    // A second panel of one name could never be reached by name again.
    if (!name || name->isEmpty() || ui.findPanel(*name))
        return nullptr;
    QString caption;
    readText(L, record, "caption", caption);
    Panel *p =
        ui.addPanel(*name, floatOr(L, record, "x", 0.0f), floatOr(L, record, "y", 0.0f), floatOr(L, record, "z", 0.0f),
                    floatOr(L, record, "a", 0.0f), floatOr(L, record, "b", 0.0f), floatOr(L, record, "c", 0.0f),
                    floatOr(L, record, "w", 0.0f), floatOr(L, record, "h", 0.0f), caption);
    if (!p)
        return nullptr;
    p->scriptExport = true;
    p->scriptMade = true;
    // Applies what addPanel takes no argument for, such as the flags, the background and the
    // colour style.
    readPanelRecord(L, record, *p, textures);
    return p;
}

Widget *createWidget(lua_State *L, int record, InterfaceManager &ui, const std::vector<ScriptTexture> &textures)
{
    record = absoluteIndex(L, record);
    const auto kind = readInt(L, record, "widget");
    const auto name = ::readText(L, record, "name", kMaxScriptTextBytes);
    const auto panelName = ::readText(L, record, "panel", kMaxScriptTextBytes);
    Panel *p = panelName ? ui.findPanel(*panelName) : nullptr;
    // The order of the tests matters: kind, name and panel are each checked before the test that
    // dereferences them. Names need to be unique within their panel, not across panels.
    if (!kind || *kind < PushButton || *kind > TextList || !name || name->isEmpty() || !p || p->findWidget(*name))
        return nullptr;
    const float x = floatOr(L, record, "x", 0.0f), y = floatOr(L, record, "y", 0.0f), z = floatOr(L, record, "z", 0.0f);
    const float w = floatOr(L, record, "w", 0.0f), h = floatOr(L, record, "h", 0.0f);
    QString caption;
    readText(L, record, "caption", caption);
    Widget *made = nullptr;
    // Values such as checked, group and a slider's range get neutral starting values here. A
    // slider record with maxvalue 100 and value 30 is made with 0 and 0 and gets its numbers from
    // readWidgetRecord below.
    switch (*kind) {
    case PushButton: made = p->addButton(*name, x, y, z, w, h, caption); break;
    case CheckBox: made = p->addCheckBox(*name, x, y, z, w, h, caption, false); break;
    case RadioButton: made = p->addRadioButton(*name, x, y, z, w, h, caption, false, 0); break;
    case Slider: made = p->addSlider(*name, x, y, z, w, h, 0.0f, 0.0f); break;
    case Label: made = p->addLabel(*name, x, y, z, w, h, caption); break;
    case DropDownList: made = p->addDropDownList(*name, x, y, z, w, h); break;
    case ProgressBar:
        made = p->addProgressBar(*name, x, y, z, w, h, ::readBool(L, record, "showtext").value_or(false),
                                 floatOr(L, record, "maxvalue", 0.0f));
        break;
    case TextList: made = p->addTextList(*name, x, y, z, w, h, intOr(L, record, "lineperscreen", 1)); break;
    default: break;
    }
    if (!made)
        return nullptr;
    made->scriptMade = true;
    readWidgetRecord(L, record, *made, textures);
    return made;
}
