#pragma once

class GameWorld;
class ModelTable;
class Widget;

// A battle unit inside a push button (`drawunit`): its model with its plugs mounted, scaled so
// that the model's size hint spans `size`, and a wire outline coloured by what is left of its
// durability when it is damaged. The button's transform and light are in place.
void drawUnitPicture(const GameWorld &world, ModelTable &models, const Widget &button, float size);
