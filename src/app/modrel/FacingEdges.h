#pragma once

#include <QOpenGLFunctions>

#include <vector>

// The edges of one group of surfaces, each once, for drawing the outlines of many triangles
// as lines: an edge two surfaces share would otherwise be drawn twice, and llvmpipe's
// outlined triangles cost several times the lines. Which of an edge's surfaces draws it
// follows the drawing order (the later one, whose line is left on screen) and the facing of
// the surfaces at the present camera.
class FacingEdges {
public:
    // Surface facing, as the view tells it per frame.
    enum Facing : quint8 {
        Away = 0,     // clearly turned away
        Doubtful = 1, // nearly edge-on: left to OpenGL, drawn as a triangle
        Toward = 2,   // clearly facing the eye
    };
    struct Run {
        int first = 0; // first corner
        int count = 0; // corners
    };

    // Learns the edges of the runs (corners three a surface; vertexOfCorner gives each
    // corner's vertex number). Runs are in drawing order.
    void build(const std::vector<Run> &runs, const std::vector<int> &vertexOfCorner);
    // Per run, as corner pairs: every edge of a surface facing `wanted`, drawn from the last
    // such surface. facing = nullptr counts every surface as facing `wanted`.
    void collect(const quint8 *facing, Facing wanted, std::vector<std::vector<GLuint>> &linesPerRun) const;

private:
    struct Use {
        GLuint first; // the corner the line starts at
        GLuint second;
        int surface;
        int run;
    };
    // Uses of the same edge lie together, in drawing order; an edge is uses[begin, end).
    std::vector<Use> uses;
    std::vector<quint32> edgeBegin; // per edge, in the drawing order of their last use
    std::vector<quint32> edgeEnd;
    int runCount = 0;
};
