#pragma once

#include "model/exchange/ModelExchange.h"

#include <QString>

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>

#include <vector>

// Debian's assimp-testmodels: real files from the tools modders use.
inline QString testModel(const char *relative)
{
    return QStringLiteral("/usr/share/assimp/models/") + QString::fromUtf8(relative);
}

// What Assimp itself reports of a file after the import's own post-processing: the vertices
// and triangles of every mesh where the nodes place it, and the materials.
struct AssimpCounts {
    bool read = false;
    long vertices = 0;
    long triangles = 0;
    unsigned materials = 0;
};

inline AssimpCounts assimpCounts(const QString &path)
{
    Assimp::Importer importer;
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    const aiScene *scene = importer.ReadFile(path.toStdString(), exchangeImportSteps());
    AssimpCounts counts;
    if (!scene || !scene->mRootNode)
        return counts;
    counts.read = true;
    counts.materials = scene->mNumMaterials;
    std::vector<const aiNode *> nodes{scene->mRootNode};
    while (!nodes.empty()) {
        const aiNode *node = nodes.back();
        nodes.pop_back();
        for (unsigned i = 0; i < node->mNumChildren; ++i)
            nodes.push_back(node->mChildren[i]);
        for (unsigned i = 0; i < node->mNumMeshes; ++i) {
            const aiMesh *mesh = scene->mMeshes[node->mMeshes[i]];
            counts.vertices += mesh->mNumVertices;
            for (unsigned f = 0; f < mesh->mNumFaces; ++f)
                counts.triangles += mesh->mFaces[f].mNumIndices == 3;
        }
    }
    return counts;
}
