/*
 * Builds the models one by one, saves each as an .mdr file and writes a picture folder for those
 * that have a texture set. catalog() pairs a name with the function that draws the shape, and
 * writeModels() runs it on a fresh model and builder, so no style, mirror setting or marker
 * carries over to the next entry. An entry inserted in the middle shifts the numbers of those
 * behind it.
 */
#include "ovgen/GenOutput.h"
#include "ovgen/Models.h"

#include "model/ModelFile.h"

#include <functional>

namespace {

struct ModelEntry {
    QString name;
    std::function<void(MeshBuilder &)> build;
    TextureSet textures;
};

// The order is model.xml's: a model's number is its position there.
std::vector<ModelEntry> catalog()
{
    std::vector<ModelEntry> list;
    const char *rocks[] = {"asteroid_round", "asteroid_long", "asteroid_shard", "asteroid_cluster", "crystal"};
    // `i` is captured by value because the functions run after this loop has ended. Rocks take
    // positions 0-4, and only the first one writes the Rock pictures.
    for (int i = 0; i < 5; ++i)
        list.push_back({QLatin1String(rocks[i]), [i](MeshBuilder &b) { buildAsteroid(b, i); },
                        i == 0 ? TextureSet::Rock : TextureSet::None});
    const char *plugs[] = {"plug_twingun",     "plug_laser",  "plug_cannon", "plug_missilepod",
                           "plug_heavycannon", "plug_plasma", "plug_flak",   "plug_torpedo"};
    for (int i = 0; i < 8; ++i)
        list.push_back({QLatin1String(plugs[i]), [i](MeshBuilder &b) { buildPlug(b, i); },
                        i == 0 ? TextureSet::Weapon : TextureSet::None});
    const char *bullets[] = {"bullet_tracer",     "bullet_laser",  "bullet_shell", "bullet_missile",
                             "bullet_heavyshell", "bullet_plasma", "bullet_flak",  "bullet_torpedo"};
    for (int i = 0; i < 8; ++i)
        list.push_back({QLatin1String(bullets[i]), [i](MeshBuilder &b) { buildBullet(b, i); }, TextureSet::None});
    // The empty first name lets race numbers 1-3 and building kinds 1-4 index their arrays
    // directly; vehicles need none, since Fighter is 0.
    const char *races[] = {"", "union", "jade", "crimson"};
    const TextureSet sets[] = {TextureSet::None, TextureSet::Race1, TextureSet::Race2, TextureSet::Race3};
    const char *buildings[] = {"", "base", "shipyard", "refinery", "tower"};
    const char *vehicles[] = {"fighter", "gunship", "frigate", "cruiser", "drone", "capsule"};
    // Ten entries per race, buildings first: after 5 rocks, 8 plugs and 8 bullets, race 1 starts
    // at 21, race 2 at 31 and race 3 at 41.
    for (int r = 1; r <= 3; ++r) {
        for (int k = Base; k <= Tower; ++k)
            list.push_back({QStringLiteral("%1_%2").arg(races[r], buildings[k]),
                            [r, k](MeshBuilder &b) { buildBuilding(b, r, BuildingKind(k)); },
                            k == Base ? sets[r] : TextureSet::None});
        for (int v = Fighter; v <= Capsule; ++v)
            list.push_back({QStringLiteral("%1_%2").arg(races[r], vehicles[v]),
                            [r, v](MeshBuilder &b) { buildVehicle(b, r, VehicleRole(v)); }, TextureSet::None});
    }
    list.push_back(
        {QStringLiteral("neutral_derelict"), [](MeshBuilder &b) { buildBuilding(b, 0, Derelict); }, TextureSet::None});
    list.push_back(
        {QStringLiteral("neutral_sentry"), [](MeshBuilder &b) { buildBuilding(b, 0, Sentry); }, TextureSet::None});
    return list;
}

} // namespace

void writeModels(GenOutput &out)
{
    for (const ModelEntry &entry : catalog()) {
        CMyModel model;
        MeshBuilder builder(model);
        entry.build(builder);
        const QString relative = QStringLiteral("model/") + entry.name;
        out.makeParent(relative);
        QString error;
        if (!saveModelFile(out.path(relative + QStringLiteral(".mdr")), model, &error))
            GenOutput::fail(QStringLiteral("cannot save %1: %2").arg(relative, error));
        // saveModelFile() gets a path and not `out`, so the file is counted here.
        ++out.written;
        if (entry.textures != TextureSet::None)
            writeTextureSet(out, relative + QStringLiteral("-texture"), entry.textures);
    }
}
