#pragma once

#include <QString>

// A special ability carried out by a function of the skill script, from "skill.xml".
struct SkillDefinition {
    QString name = QStringLiteral("name");
    int id = 0;
    bool selfcenter = false;
    bool cylinderjudge = false;
    bool friendjudge = true;
    bool enemyjudge = true;
    bool singletarget = false;
    float durability = 100.0f;
    float radius = 100.0f;
    QString fname; // script function; the skill's number in decimal when the file names none
    float range = 500.0f;
    float reloadtime = 1000.0f;
    float globalreloadtime = 250.0f;
    QString iconFile;
    unsigned icon = 0;
    float point = 1.0f;
};
