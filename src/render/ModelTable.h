#pragma once

#include <array>
#include <memory>

class COvModel;
class RenderHost;
class ShaderLibrary;

// The model list of the mod: slot k holds the k-th entry of "model.xml", and a substitute
// tetrahedron stands in for every empty slot. Models are released with the table while the
// context is current.
class ModelTable {
public:
    static constexpr int kModelSlots = 2048;

    ModelTable(RenderHost &host, const ShaderLibrary &shaders);
    ~ModelTable();
    ModelTable(const ModelTable &) = delete;
    ModelTable &operator=(const ModelTable &) = delete;

    // Reads the list: with `namesOnly` only its entries are counted (start-up), otherwise
    // every model not loaded yet is loaded and its display lists built. `shaderSwitch` is the
    // player's shader setting, which decides how the lists are compiled.
    bool readModelList(bool namesOnly, bool shaderSwitch);
    // The model of a slot, or the substitute when the slot is empty or out of range.
    COvModel *model(int slot) const;

    std::array<std::unique_ptr<COvModel>, kModelSlots> models;
    std::unique_ptr<COvModel> substituteModel;

private:
    RenderHost &host;
    const ShaderLibrary &shaders;
};
