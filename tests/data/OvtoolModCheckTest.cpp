#include "TestMod.h"
#include "support/ProgramRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(OvtoolModCheck, CleanModPasses)
{
    TempMod mod;
    makeCleanMod(mod);
    const ProgramRun run = runOvtool({"mod", "check", mod.path()});
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    // The whole output is compared, so a single extra finding fails the test. The other tests rely
    // on this clean starting point.
    EXPECT_EQ(run.out, mod.path().toUtf8() + ": 0 error(s), 0 warning(s)\n");
}

// One way to break a clean mod, with the finding it must cause. The plant function runs after
// makeCleanMod(), so it can overwrite or remove files of the fixture.
struct PlantedFault {
    const char *name;
    std::function<void(const TempMod &)> plant;
    const char *expected; // a line of the report, after "DIR/"
};

const PlantedFault kFaults[] = {
    {"dangling model number",
     [](const TempMod &m) { m.write("unit.xml", "<units>\n<unit name=\"Lost\" model=\"7\"/>\n</units>"); },
     "unit.xml:2: error: unit 0 \"Lost\" model is model 7, but model.xml lists 2 models"},
    {"missing sound", [](const TempMod &m) { m.remove("aeffect/1.wav"); },
     "unit.xml:2: error: unit 0 \"Falcon\" aeffect is sound 1, but aeffect/1.wav does not exist"},
    {"skill script syntax error",
     [](const TempMod &m) { m.write("skill.lua", "outbuffer = {}\n\nfunction repair()\n  if x then\nend\n"); },
     "skill.lua:6: error: Lua syntax: 'end' expected (to close 'function' at line 3) near '<eof>'"},
    {"skill function missing",
     [](const TempMod &m) { m.write("skill.lua", "outbuffer = {}\nfunction repair() end\n"); },
     "skill.xml:3: error: skill 1 \"Shockwave\": skill.lua defines no global function \"1\""},
    {"skill script that never finishes loading",
     [](const TempMod &m) { m.write("skill.lua", "function repair() end\n_G['1'] = repair\nwhile true do end\n"); },
     "skill.lua:3: error: fails while loading: instruction budget exhausted"},
    {"skill script reaching for files",
     [](const TempMod &m) { m.write("skill.lua", "local f = io.open('/etc/passwd')\n"); },
     "skill.lua:1: error: fails while loading: attempt to index global 'io' (a nil value)"},
    {"broken XML", [](const TempMod &m) { m.write("plug.xml", "<plugs>\n<plug name=\"a\">\n</plugs>\n"); },
     "plug.xml:3: error: XML syntax: Opening and ending tag mismatch. (column 8)"},
    {"declaration before the root",
     [](const TempMod &m) { m.write("pilot.xml", "<?xml version=\"1.0\"?>\n<pilots><pilot/></pilots>"); },
     "pilot.xml:1: error: the file must begin with its root element; the game cannot read it with a declaration "
     "or comment in front"},
    {"model file that does not load", [](const TempMod &m) { m.write("model/depot.mdr", "garbage"); },
     "model.xml:3: error: model 1: model/depot.mdr does not load in the game"},
    {"race builds a unit that does not exist",
     [](const TempMod &m) {
         m.write("race.xml", "<races>\n<race capsule=\"2\">\n<building id=\"9\"/>\n</race>\n</races>");
     },
     "race.xml:3: error: race 0 \"name\" building is 9, but unit.xml has 3 definitions (0-2)"},
    {"slot mounts a plug that does not exist",
     [](const TempMod &m) {
         m.write("unit.xml", "<units>\n<unit model=\"0\">\n<slot/>\n<slot initplug=\"4\"/>\n</unit>\n</units>");
     },
     "unit.xml:4: error: unit 0 \"name\" slot 1 initplug is 4, but plug.xml has 2 definitions (0-1)"},
    {"effect replaced by one that does not exist",
     [](const TempMod &m) { m.write("geffect.xml", "<g>\n<e/>\n<e replace=\"5\"/>\n</g>"); },
     "geffect.xml:3: error: graphic effect 1 replace is 5, but geffect.xml has 2 definitions (0-1)"},
    {"missing effect texture", [](const TempMod &m) { m.remove("geffect/1.png"); },
     "geffect.xml:3: error: graphic effect 1 texture 1: geffect/1.png does not exist"},
    {"map without description", [](const TempMod &m) { m.write("map/beta.ovm", "x"); },
     "map/beta.ovm:0: error: map has no description map/beta.xml"},
    {"map script with a syntax error",
     [](const TempMod &m) {
         m.write("map/alpha.xml", "<map usescript=\"1\"/>");
         m.write("map/alpha.lua", "function main(\n");
     },
     "map/alpha.lua:2: error: Lua syntax: <name> or '...' expected near '<eof>'"},
    {"missing large font", [](const TempMod &m) { m.remove("interface/largefont.ttc"); },
     "interface/largefont.ttc:0: error: missing: the game would draw every text in the large font blank"},
    {"font that is not a font", [](const TempMod &m) { m.write("interface/font.ttc", "ttcf, or so it says"); },
     "interface/font.ttc:0: error: not a font FreeType can open: the game would draw every text in the normal font "
     "blank"},
};

TEST(OvtoolModCheck, FindsEachPlantedFault)
{
    for (const PlantedFault &fault : kFaults) {
        // A new mod for each fault: several faults overwrite the same file, and earlier ones would
        // otherwise remain in the report.
        TempMod mod;
        makeCleanMod(mod);
        fault.plant(mod);
        const ProgramRun run = runOvtool({"mod", "check", mod.path()});
        // EXPECT lets the loop go on to the remaining faults; the name tells which one failed.
        EXPECT_EQ(run.status, 1) << fault.name;
        const QByteArray expected = mod.path().toUtf8() + '/' + fault.expected;
        // Searches for the line instead of comparing the whole report, because one fault may cause
        // further findings, such as when a replaced file drops definitions that others refer to.
        EXPECT_TRUE(run.out.contains(expected))
            << fault.name << "\nexpected: " << expected.toStdString() << "\nreport:\n"
            << run.out.toStdString();
    }
}

TEST(OvtoolModCheck, WarningsAloneDoNotFail)
{
    TempMod mod;
    makeCleanMod(mod);
    // The two effects replace each other, forming the loop 0 -> 1 -> 0. Their textures 0 and 1 are
    // named so that the loop is the only thing to report.
    mod.write("geffect.xml",
              "<g>\n<e texture=\"0\" level=\"3\" replace=\"1\"/>\n<e texture=\"1\" level=\"3\" replace=\"0\"/>\n</g>");
    const ProgramRun run = runOvtool({"mod", "check", mod.path()});
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("geffect.xml:2: warning: graphic effect 0 replace chain loops (0 -> 1 -> 0)"))
        << run.out.toStdString();
    // Both effects belong to the loop, yet it is reported once, at the first of them.
    EXPECT_TRUE(run.out.endsWith(": 0 error(s), 1 warning(s)\n"));
}

TEST(OvtoolModCheck, MapScriptLiteralsTheGameDoesNotKnowAreWarnings)
{
    TempMod mod;
    makeCleanMod(mod);
    mod.write("map/alpha.xml", "<map usescript=\"1\"/>");
    mod.write("map/alpha.lua", "outbuffer = { size = 0 }\n"
                               "-- operation = 99 in a comment, --[[ operation = 98 ]] in a long one\n"
                               "local s = 'operation = 97' .. [==[ widget = 96 ]==]\n"
                               "function main()\n"
                               "  outbuffer[0] = { operation = 18 }\n"
                               "  outbuffer[1] = { operation = 8, widget = 9, color = -1, x = 1 }\n"
                               "  if outbuffer[0].operation == 40 then outbuffer[2] = { operation = 2.5 } end\n"
                               "  outbuffer[3] = { operation = 17, widget = 7, color = 5 }\n"
                               "end\n");
    const ProgramRun run = runOvtool({"mod", "check", mod.path()});
    EXPECT_EQ(run.status, 0) << run.out.toStdString();
    const QByteArray at = mod.path().toUtf8() + "/map/alpha.lua:";
    for (const char *line : {"5: warning: unknown operation 18 (the game knows 0 to 17)",
                             "6: warning: unknown widget kind 9 (the game knows 0 to 7)",
                             "6: warning: unknown colour style -1 (the game knows 0 to 5)",
                             "7: warning: unknown operation 2.5 (the game knows 0 to 17)"})
        EXPECT_TRUE(run.out.contains(at + line)) << line << "\n" << run.out.toStdString();
    // The exact total proves that the comments, strings, comparison and limit values above caused
    // no warning.
    EXPECT_TRUE(run.out.endsWith(": 0 error(s), 4 warning(s)\n")) << run.out.toStdString();
}

TEST(OvtoolModCheck, JsonReportForMachines)
{
    TempMod mod;
    makeCleanMod(mod);
    // Two definitions refer to this sound, and each reference is a finding of its own.
    mod.remove("aeffect/0.wav");
    const ProgramRun run = runOvtool({"mod", "check", mod.path(), "--json"});
    EXPECT_EQ(run.status, 1);
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(report["errors"].toInt(), 2); // the unit's explosion and the shell's firing sound
    EXPECT_EQ(report["warnings"].toInt(), 0);
    const QJsonArray findings = report["findings"].toArray();
    ASSERT_EQ(findings.size(), 2);
    // The order is checked as well: the finding in unit.xml comes before the one in bullet.xml.
    EXPECT_EQ(findings[0]["file"].toString(), "unit.xml");
    EXPECT_EQ(findings[0]["line"].toInt(), 2);
    EXPECT_EQ(findings[0]["severity"].toString(), "error");
    EXPECT_TRUE(findings[0]["message"].toString().contains("aeffect/0.wav"));
    EXPECT_EQ(findings[1]["file"].toString(), "bullet.xml");
}

TEST(OvtoolModCheck, SurvivesAnEmptyOrHostileMod)
{
    TempMod mod;
    // Each file breaks the reader in a different way: here a long run of opening brackets that is
    // not XML.
    mod.write("unit.xml", QByteArray(100000, '<'));
    // A negative reference, and a number too large for 32 bits.
    mod.write("race.xml", "<r><x capsule=\"-5\"><building id=\"99999999999\"/></x></r>");
    // Two ways for a name to leave the model directory: climbing up with ".." and starting at the
    // root.
    mod.write("model.xml", "<m><a modelname=\"../../etc/passwd\"/><b modelname=\"/abs\"/></m>");
    mod.write("skill.xml", "<s><a/></s>");
    // The escape byte followed by "Lua" is how a precompiled chunk begins; the checker must refuse
    // it instead of loading it.
    mod.write("skill.lua", "\x1bLua binary");
    const ProgramRun run = runOvtool({"mod", "check", mod.path()});
    // Status 1 shows that the program ran to its end and reported errors, and did not crash on
    // this input.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    EXPECT_TRUE(
        run.out.contains("model.xml:1: error: model 0 modelname \"../../etc/passwd\" leaves the model directory"))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("skill.lua:0: error: Lua syntax: precompiled Lua chunks are not accepted"));
    EXPECT_TRUE(run.out.contains("bullet.xml:0: error: missing"));

    TempMod empty;
    // With no files at all the check still finishes and lists what is missing.
    const ProgramRun none = runOvtool({"mod", "check", empty.path()});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.out.contains("race.xml:0: error: missing"));
    // Wrong usage has its own status: first the directory is left out, then "lint" is not a known
    // subcommand.
    EXPECT_EQ(runOvtool({"mod", "check"}).status, 2);
    EXPECT_EQ(runOvtool({"mod", "lint", empty.path()}).status, 2);
}

} // namespace
