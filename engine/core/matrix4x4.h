#pragma once

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

// A 4x4 matrix, column-major (m[column * 4 + row]), acting on column vectors.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 zero() {
        Matrix4x4 r;
        for (float& v : r.m) v = 0.0f;
        return r;
    }

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Right-handed view-to-clip projection with OpenGL's clip range; fov is vertical, in degrees.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 transpose() const;
    // General inverse; zero for a singular matrix.
    Matrix4x4 inverse() const;
    Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Full projective transform of a point (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point (ignores the projective row).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, Vector4 v);

}  // namespace engine
