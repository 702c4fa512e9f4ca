// The model list of the mod: slot k is the k-th entry of "model.xml".
#include "render/ModelTable.h"

#include "common/SafePath.h"
#include "common/TextValues.h"
#include "render/COvModel.h"
#include "render/RenderHost.h"
#include "render/ShaderLibrary.h"

#include <QDomDocument>
#include <QFile>

ModelTable::ModelTable(RenderHost &host_, const ShaderLibrary &shaders_) : host(host_), shaders(shaders_)
{}

ModelTable::~ModelTable() = default;

bool ModelTable::readModelList(bool namesOnly, bool shaderSwitch)
{
    host.makeContextCurrent();
    // Built before the list is opened, so model() has something to return even when reading fails.
    // Each call replaces it, which invalidates substitute pointers handed out earlier.
    substituteModel = std::make_unique<COvModel>(host);

    QFile file(host.modPath(QStringLiteral("model.xml")));
    QDomDocument doc;
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file)) {
        host.logMessage(QStringLiteral("<font color=red>无法打开模型列表文件</font>"));
        return false;
    }
    host.logMessage(QStringLiteral("<font color=white>载入模型列表</font>"));

    int slot = 0;
    int dropped = 0;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (slot >= kModelSlots) {
            ++dropped;
            continue;
        }
        // The slot number advances before an entry can be skipped below, so it stays equal to the
        // entry's position among the root's elements; XML comments take no slot.
        const int k = slot++;
        const QString modelname = e.attribute(QStringLiteral("modelname"), QStringLiteral("modelname"));
        // Filled slots are kept, so a later call loads only what is still empty.
        if (namesOnly || models[size_t(k)])
            continue;
        const int source = parseInt(e.attribute(QStringLiteral("externtexture"), QStringLiteral("-1")));
        // A source resolves only to a slot already filled: on a first load entry 5 can borrow from
        // slot 3, but naming slot 7 or itself gives null.
        const COvModel *textureSource = source >= 0 && source < kModelSlots ? models[size_t(source)].get() : nullptr;
        // A model name from the list must stay inside the mod's model directory.
        const QString path = host.modDirectoryName() + QStringLiteral("/model/")
                             + (isSafeRelativeName(modelname) ? modelname : QStringLiteral("<invalid>/") + modelname);
        auto model = std::make_unique<COvModel>(host, path, textureSource);
        model->sizeHint = parseFloat(e.attribute(QStringLiteral("sizehint"), QStringLiteral("10.0")));
        const unsigned shader = parseUnsigned(e.attribute(QStringLiteral("shader"), QStringLiteral("0")));
        model->shaderProgram = shaders.program(shader);
        model->shaderSwitch = shaderSwitch;
        model->durability = parseFloat(e.attribute(QStringLiteral("durability"), QStringLiteral("100000")));
        model->explosionEffect = parseInt(e.attribute(QStringLiteral("explodegeffect"), QStringLiteral("-1")));
        model->extraTextureCount = 0;
        // Gaps close up: with texture0 absent and texture1 set to 9, the 9 lands at index 0 and
        // the count goes to 1.
        for (int i = 0; i < COvModel::kExtraTextures; ++i) {
            const int number = parseInt(e.attribute(QString::asprintf("texture%d", i), QStringLiteral("-1")));
            if (number >= 0)
                model->extraTextures[model->extraTextureCount++] = number;
        }
        // Comes after the fields above are set, since shaderSwitch decides how the lists are
        // compiled.
        model->buildDisplayLists();
        models[size_t(k)] = std::move(model);
    }
    if (dropped > 0)
        host.logMessage(
            QStringLiteral("<font color=red>模型列表超过%1项，忽略了%2项</font>").arg(kModelSlots).arg(dropped));
    return true;
}

// The table keeps ownership of the returned model. Before the first readModelList() call there is
// no substitute yet, and an empty slot gives null.
COvModel *ModelTable::model(int slot) const
{
    if (slot >= 0 && slot < kModelSlots && models[size_t(slot)])
        return models[size_t(slot)].get();
    return substituteModel.get();
}
