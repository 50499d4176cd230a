#pragma once

#include <string>
#include <string_view>

#include "engine/container/scope.h"
#include "engine/reactive/signal.h"

namespace frame {

using namespace engine;

class ISceneLoaderService : public Interface {
 public:
  // The scenes that the loads below lead to.
  static constexpr std::string_view kChallenges = "Challenges";
  static constexpr std::string_view kGame = "Sandbox";
  static constexpr std::string_view kMain = "Main";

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
  void LoadChallenges() override { LoadScene(std::string(kChallenges)); }
  void LoadGame() override { LoadScene(std::string(kGame)); }
  void LoadLastScene() override { LoadScene(_lastScene); }
  void LoadMain() override { LoadScene(std::string(kMain)); }
  void LoadScene(std::string scene) override;
  const Signal<>& OnSceneChange() const override { return _onSceneChange; }

 private:
  std::string _lastScene{kMain};
  Signal<> _onSceneChange;
};

}  // namespace frame
