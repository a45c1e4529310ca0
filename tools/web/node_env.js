// The web tools under node: the process's environment variables reach getenv.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
  if (typeof ENV !== "undefined") for (var name in process.env) ENV[name] = process.env[name];
});
