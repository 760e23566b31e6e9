#pragma once

#include <vector>

#include "engine/ui/UIVertex.h"

namespace hall::engine {

// The mesh of a UI graphic while it is built: vertices and the triangles over them. Mesh
// effects read it as a triangle list and may replace it by another.
class VertexHelper {
  public:
    int currentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int currentIndexCount() const { return static_cast<int>(m_indices.size()); }

    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    void AddVert(const UIVertex& vertex) { m_vertices.push_back(vertex); }
    // Indices outside the vertices are dropped, so a bad effect cannot make the stream read
    // past them.
    void AddTriangle(int a, int b, int c) {
        int n = currentVertCount();
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return;
        m_indices.insert(m_indices.end(), {a, b, c});
    }

    // The triangles as a list of three vertices each.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const {
        stream.clear();
        stream.reserve(m_indices.size());
        for (int i : m_indices)
            stream.push_back(m_vertices[static_cast<size_t>(i)]);
    }
    // Replaces the mesh by a triangle list (a trailing partial triangle is dropped).
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
        Clear();
        size_t whole = stream.size() - stream.size() % 3;
        m_vertices.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(whole));
        for (size_t i = 0; i < whole; ++i)
            m_indices.push_back(static_cast<int>(i));
    }

  private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

}  // namespace hall::engine
