#pragma once

class AttributeRepository;
class JsonWriter;

// Every table of the repository as one JSON object: "units", "plugs", "bullets", "skills",
// "pilots", "races", "geffects". Each record has "id" and its XML attribute names with the
// values as stored (after defaults and conversions), plus its child lists.
void writeDefinitionsJson(JsonWriter &json, const AttributeRepository &repository);
