// Mono's BinaryFormatter side of the save-file benchmark. It loads the store from the file the
// C++ side wrote (so texts are shared exactly as in that file, as the game shares them), then
// answers timing requests one line at a time, so that the two sides can be run interleaved:
//   bench.exe FILE       prints "ready profiles N records N bytes N" (its own stream's size)
//   stdin "read"         deserializes FILE's bytes, prints the milliseconds
//   stdin "write"        serializes the loaded store to memory, prints the milliseconds
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

static class Bench {
    static int Main(string[] args) {
        byte[] file = File.ReadAllBytes(args[0]);
        var store = (Dictionary<int, PlayerData>)new BinaryFormatter().Deserialize(new MemoryStream(file));
        int records = 0;
        foreach (var pair in store) records += pair.Value.list_records.Count;
        var own = new MemoryStream();
        new BinaryFormatter().Serialize(own, store);
        Console.WriteLine("ready profiles " + store.Count + " records " + records + " bytes " + own.Length);
        string line;
        while ((line = Console.ReadLine()) != null) {
            var watch = Stopwatch.StartNew();
            if (line == "read") {
                var back = (Dictionary<int, PlayerData>)new BinaryFormatter().Deserialize(new MemoryStream(file));
                if (back.Count != store.Count) return 1;
            } else if (line == "write") {
                var stream = new MemoryStream();
                new BinaryFormatter().Serialize(stream, store);
                if (stream.Length == 0) return 1;
            } else {
                return 2;
            }
            Console.WriteLine(watch.Elapsed.TotalMilliseconds.ToString("F3", System.Globalization.CultureInfo.InvariantCulture));
        }
        return 0;
    }
}
