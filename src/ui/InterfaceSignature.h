#pragma once

#include <cstddef>
#include <cstdint>

class InterfaceManager;

// A 64-bit digest of everything that decides how the visible panels from `firstPanel` upwards
// look: their place and turn, captions, palettes, pictures, and every widget's state, text and
// lines. Two frames with equal signatures draw the same pixels, so the renderer may reuse the
// picture of the earlier one. The cursor is not part of it; it is drawn over the layer.
std::uint64_t interfaceSignature(const InterfaceManager &ui, std::size_t firstPanel);

// True when a visible widget from `firstPanel` upwards draws something that lives outside the
// interface (a model, a unit, the minimap): such a layer changes without its data changing.
bool interfaceShowsLiveContent(const InterfaceManager &ui, std::size_t firstPanel);
