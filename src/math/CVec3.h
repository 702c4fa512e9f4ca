#pragma once

#include <cmath>

// The three-float vector of the whole simulation. World axes are right-handed with z up.
struct CVec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    CVec3() = default;
    CVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_)
    {
        x = x_;
        y = y_;
        z = z_;
    }
    static CVec3 zero() { return {}; }

    CVec3 plus(const CVec3 &v) const { return {x + v.x, y + v.y, z + v.z}; }
    CVec3 minus(const CVec3 &v) const { return {x - v.x, y - v.y, z - v.z}; }
    void add(const CVec3 &v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    void subtract(const CVec3 &v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
    }
    // q - p
    static CVec3 difference(const CVec3 &p, const CVec3 &q) { return q.minus(p); }
    CVec3 negated() const { return {-x, -y, -z}; }

    // Summed and rooted in double precision, like all the game's trigonometry. Inline: the
    // bullet pass and the hit tests take several a bullet.
    float length() const { return static_cast<float>(std::sqrt(double(x) * x + double(y) * y + double(z) * z)); }
    // The zero vector stays zero instead of dividing by nothing.
    CVec3 normalized() const
    {
        const float len = length();
        if (len == 0.0f)
            return {};
        return {x / len, y / len, z / len};
    }
    CVec3 scaled(float s) const { return {x * s, y * s, z * s}; }
    void scale(float s)
    {
        x *= s;
        y *= s;
        z *= s;
    }
    CVec3 cross(const CVec3 &v) const { return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x}; }
    float dot(const CVec3 &v) const { return x * v.x + y * v.y + z * v.z; }
    // Callers never pass a zero vector; a zero vector is returned unchanged.
    void setLength(float newLength);

    static CVec3 triangleNormal(const CVec3 &v0, const CVec3 &v1, const CVec3 &v2);
};
