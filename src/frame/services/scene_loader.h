#pragma once

#include <string>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"

namespace frame {

using namespace engine;

class ISceneLoaderService : public Interface {
 public:
  virtual const std::string& LastScene() const = 0;
  virtual void LoadChallenges() = 0;
  virtual void LoadGame() = 0;
  virtual void LoadLastScene() = 0;
  virtual void LoadMain() = 0;
  // Tells OnSceneChange while the old scene still stands, then replaces it at the end of the frame. A scene that
  // does not exist is logged as an error and the current one stays, untold.
  virtual void LoadScene(std::string scene) = 0;
  virtual const Signal<>& OnSceneChange() const = 0;
};

class SceneLoaderService final : public Object, public ISceneLoaderService {
 public:
  const std::string& LastScene() const override { return _lastScene; }
  void LoadChallenges() override { LoadScene("Challenges"); }
  void LoadGame() override { LoadScene("Sandbox"); }
  void LoadLastScene() override { LoadScene(_lastScene); }
  void LoadMain() override { LoadScene("Main"); }
  void LoadScene(std::string scene) override;
  const Signal<>& OnSceneChange() const override { return _onSceneChange; }

 private:
  std::string _lastScene = "Main";
  Signal<> _onSceneChange;
};

}  // namespace frame
