#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hall::engine {

class GameObject;

// A loaded scene: its objects are the scene objects whose root belongs to it.
class Scene {
  public:
    Scene(int handle, std::string name, std::string path, int buildIndex)
        : m_handle(handle), m_name(std::move(name)), m_path(std::move(path)), m_buildIndex(buildIndex) {}

    int handle() const { return m_handle; }
    const std::string& name() const { return m_name; }
    const std::string& path() const { return m_path; }
    int buildIndex() const { return m_buildIndex; }
    bool isLoaded() const { return m_loaded; }
    std::vector<GameObject*> GetRootGameObjects() const;

  private:
    friend class Engine;
    int m_handle;
    std::string m_name;
    std::string m_path;
    int m_buildIndex;
    bool m_loaded = true;
};

enum class LoadSceneMode { Single, Additive };

// Describes how to fill a new scene: a builder run with the new scene active. Scenes of the
// executable are registered by index; bundles provide described scenes by path.
struct SceneSource {
    std::string name;
    std::string path;
    int buildIndex = -1;
    std::function<void(Scene&)> build;
};

// An asynchronous scene load as its starter sees it.
class AsyncOperation {
  public:
    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.0f : 0.0f; }
    bool succeeded() const { return m_succeeded; }
    const std::string& error() const { return m_error; }
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    void Complete(bool succeeded, std::string error = {});

  private:
    bool m_done = false;
    bool m_succeeded = false;
    std::string m_error;
    std::vector<std::function<void(AsyncOperation&)>> m_callbacks;
};

}  // namespace hall::engine
