// The inventory file's peer: the game's two file classes declared as C#
// classes of an assembly named Kestrune, read and written by Mono's own
// binary formatter. Our reader and writer are checked against it.
//
// The plain text form of a fleet, one item a line:
//   list present|absent
//   capacity <slots of the list's internal array>
//   version <the list's change counter>
//   strings shared|separate   (write only: equal texts as one string object
//                              or as one object each)
//   vehicle <prefabId> <uniqePrefID>   (one line per vehicle, in order)
// A text is "~" when absent and "=" when empty; texts hold no blanks.
//
// Usage:
//   mono Kestrune.exe read <file>                 prints the fleet in the file
//   mono Kestrune.exe write <text file> <file>    writes the fleet of the text
//   mono Kestrune.exe bench <text file> <rounds>  times writing and reading
//                                                 the fleet in memory
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Ostrevan.Kestrune {

[Serializable]
public class InventoryData {
  public List<SRVObjectReference> sRVObjects;

  public InventoryData() {
    sRVObjects = new List<SRVObjectReference>();
  }

  [Serializable]
  public class SRVObjectReference {
    public string prefabId;
    public string uniqePrefID;
  }
}

public static class FleetPeer {
  static readonly FieldInfo VersionField =
      typeof(List<InventoryData.SRVObjectReference>).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance);

  static string Show(string text) {
    if (text == null) return "~";
    return text.Length == 0 ? "=" : text;
  }

  static string Take(string token, bool shared) {
    if (token == "~") return null;
    string text = token == "=" ? "" : token;
    return shared ? String.Intern(text) : new string(text.ToCharArray());
  }

  static string Print(InventoryData data) {
    var text = new StringBuilder();
    if (data == null) throw new InvalidDataException("the root is absent");
    List<InventoryData.SRVObjectReference> list = data.sRVObjects;
    if (list == null) return "list absent\n";
    text.Append("list present\n");
    text.Append("capacity ").Append(list.Capacity).Append('\n');
    text.Append("version ").Append((int)VersionField.GetValue(list)).Append('\n');
    foreach (InventoryData.SRVObjectReference r in list) {
      if (r == null) throw new InvalidDataException("a vehicle is absent");
      text.Append("vehicle ").Append(Show(r.prefabId)).Append(' ').Append(Show(r.uniqePrefID)).Append('\n');
    }
    return text.ToString();
  }

  static InventoryData Parse(string path) {
    var data = new InventoryData();
    bool shared = true;
    int capacity = 0;
    int version = -1;
    foreach (string line in File.ReadAllLines(path, Encoding.UTF8)) {
      string[] parts = line.Split(new[] {' '}, StringSplitOptions.RemoveEmptyEntries);
      if (parts.Length == 0) continue;
      switch (parts[0]) {
        case "list": if (parts[1] == "absent") data.sRVObjects = null; break;
        case "capacity": capacity = int.Parse(parts[1]); break;
        case "version": version = int.Parse(parts[1]); break;
        case "strings": shared = parts[1] == "shared"; break;
        case "vehicle":
          data.sRVObjects.Add(new InventoryData.SRVObjectReference {
            prefabId = Take(parts[1], shared), uniqePrefID = Take(parts[2], shared)});
          break;
        default: throw new InvalidDataException("unknown line: " + line);
      }
    }
    if (data.sRVObjects != null) {
      data.sRVObjects.Capacity = Math.Max(capacity, data.sRVObjects.Count);
      if (version >= 0) VersionField.SetValue(data.sRVObjects, version);
    }
    return data;
  }

  static int Bench(InventoryData data, int rounds) {
    var formatter = new BinaryFormatter();
    var stream = new MemoryStream();
    formatter.Serialize(stream, data);  // warms the formatter's type caches
    byte[] bytes = stream.ToArray();
    formatter.Deserialize(new MemoryStream(bytes));
    int vehicles = data.sRVObjects.Count;
    var clock = Stopwatch.StartNew();
    for (int i = 0; i < rounds; ++i) {
      stream.SetLength(0);
      formatter.Serialize(stream, data);
    }
    double writeNs = clock.Elapsed.TotalMilliseconds * 1e6 / rounds / vehicles;
    clock.Restart();
    int read = 0;
    for (int i = 0; i < rounds; ++i) {
      var back = (InventoryData)formatter.Deserialize(new MemoryStream(bytes, false));
      read += back.sRVObjects.Count;
    }
    double readNs = clock.Elapsed.TotalMilliseconds * 1e6 / rounds / vehicles;
    if (read != rounds * vehicles) throw new InvalidDataException("read back a different fleet");
    Console.WriteLine("write_ns_per_vehicle " + writeNs.ToString("F1", System.Globalization.CultureInfo.InvariantCulture));
    Console.WriteLine("read_ns_per_vehicle " + readNs.ToString("F1", System.Globalization.CultureInfo.InvariantCulture));
    return 0;
  }

  public static int Main(string[] args) {
    try {
      if (VersionField == null) throw new MissingFieldException("List`1", "_version");
      var formatter = new BinaryFormatter();
      if (args.Length == 2 && args[0] == "read") {
        using (var file = File.OpenRead(args[1])) {
          // UTF-8 whatever the locale, so that texts reach the test unchanged.
          byte[] text = new UTF8Encoding(false).GetBytes(Print((InventoryData)formatter.Deserialize(file)));
          using (Stream stdout = Console.OpenStandardOutput()) stdout.Write(text, 0, text.Length);
        }
        return 0;
      }
      if (args.Length == 3 && args[0] == "write") {
        InventoryData data = Parse(args[1]);
        using (var file = File.Create(args[2])) formatter.Serialize(file, data);
        return 0;
      }
      if (args.Length == 3 && args[0] == "bench") return Bench(Parse(args[1]), int.Parse(args[2]));
      Console.Error.WriteLine("usage: Kestrune.exe read FILE | write TEXT FILE | bench TEXT ROUNDS");
      return 2;
    } catch (Exception e) {
      Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
      return 1;
    }
  }
}

}  // namespace Ostrevan.Kestrune
