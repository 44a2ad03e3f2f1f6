<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Window</name>
    <message>
        <source> 21_楼层序列配置完成！</source>
        <translation> 21_Display floors set!</translation>
    </message>
    <message>
        <source> 22_楼层高度配置完成！</source>
        <translation> 22_Floor heights set!</translation>
    </message>
    <message>
        <source> 26_设置开关门、卡层、极限使能配置完成！</source>
        <translation> 26_Door, stuck-floor and limit detection set!</translation>
    </message>
    <message>
        <source> 29_设置卡层异常判定值完成！</source>
        <translation> 29_Stuck-floor thresholds set!</translation>
    </message>
    <message>
        <source> 接收数据出错，请重新配置！</source>
        <translation> Error in the received data, please configure again!</translation>
    </message>
    <message>
        <source>*0.1 米</source>
        <translation>*0.1 m</translation>
    </message>
    <message>
        <source>10分最大a：</source>
        <translation>10 min max a:</translation>
    </message>
    <message>
        <source>10分最小a：</source>
        <translation>10 min min a:</translation>
    </message>
    <message>
        <source>16进制输入格式有误！</source>
        <translation>Not a valid hexadecimal input!</translation>
    </message>
    <message>
        <source>23_读取设备总层数成功</source>
        <translation>23_Device floor count read</translation>
    </message>
    <message>
        <source>24_读取显示层序列成功</source>
        <translation>24_Display floors read</translation>
    </message>
    <message>
        <source>25_读取楼层高度成功</source>
        <translation>25_Floor heights read</translation>
    </message>
    <message>
        <source>28_读取版本号成功</source>
        <translation>28_Version read</translation>
    </message>
    <message>
        <source>30_读取卡层异常判定值成功</source>
        <translation>30_Stuck-floor thresholds read</translation>
    </message>
    <message>
        <source>CSV 文件</source>
        <translation>CSV files</translation>
    </message>
    <message>
        <source>ID设置为</source>
        <translation>New ID</translation>
    </message>
    <message>
        <source>ID设置为：</source>
        <translation>New ID:</translation>
    </message>
    <message>
        <source>PM10：</source>
        <translation>PM10:</translation>
    </message>
    <message>
        <source>X加速度：</source>
        <translation>X accel.:</translation>
    </message>
    <message>
        <source>Y加速度：</source>
        <translation>Y accel.:</translation>
    </message>
    <message>
        <source>Z加速度：</source>
        <translation>Z accel.:</translation>
    </message>
    <message>
        <source>上行</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下行</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>不是UTF-8文本，请以UTF-8编码保存</source>
        <translation>Not UTF-8 text; save it in UTF-8</translation>
    </message>
    <message>
        <source>与楼层表比较</source>
        <translation>Compare with floor table</translation>
    </message>
    <message>
        <source>串口发送：</source>
        <translation>Sent: </translation>
    </message>
    <message>
        <source>串口接收：</source>
        <translation>Received: </translation>
    </message>
    <message>
        <source>串口未打开</source>
        <translation>Port not open</translation>
    </message>
    <message>
        <source>保存日志</source>
        <translation>Save log</translation>
    </message>
    <message>
        <source>保存日志…</source>
        <translation>Save log…</translation>
    </message>
    <message>
        <source>俯仰角：</source>
        <translation>Pitch:</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>关门</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>关闭串口</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>关闭索取</source>
        <translation>Stop reading</translation>
    </message>
    <message>
        <source>加速度辅助</source>
        <translation>Acceleration</translation>
    </message>
    <message>
        <source>单次索取</source>
        <translation>Read once</translation>
    </message>
    <message>
        <source>卡层异常判定值</source>
        <translation>Stuck-floor thresholds</translation>
    </message>
    <message>
        <source>卡层检测</source>
        <translation>Stuck floor</translation>
    </message>
    <message>
        <source>发送楼层配置</source>
        <translation>Send floor table</translation>
    </message>
    <message>
        <source>含有控制字符，不是文本文件</source>
        <translation>Holds control characters; not a text file</translation>
    </message>
    <message>
        <source>基本参数配置</source>
        <translation>Bus settings</translation>
    </message>
    <message>
        <source>基站校准完成</source>
        <translation>Base calibrated</translation>
    </message>
    <message>
        <source>实时状态</source>
        <translation>Live status</translation>
    </message>
    <message>
        <source>导入楼层表</source>
        <translation>Import floor table</translation>
    </message>
    <message>
        <source>导入楼层表…</source>
        <translation>Import floor table…</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>导出楼层表</source>
        <translation>Export floor table</translation>
    </message>
    <message>
        <source>导出楼层表…</source>
        <translation>Export floor table…</translation>
    </message>
    <message>
        <source>导出设备楼层表</source>
        <translation>Export the device&apos;s floor table</translation>
    </message>
    <message>
        <source>层高</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>层高：</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>开关门检测</source>
        <translation>Door</translation>
    </message>
    <message>
        <source>开关门：</source>
        <translation>Door:</translation>
    </message>
    <message>
        <source>开门</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>当前楼层：</source>
        <translation>Floor:</translation>
    </message>
    <message>
        <source>总层数</source>
        <translation>Total floors</translation>
    </message>
    <message>
        <source>总层数配置成功</source>
        <translation>Total floors set</translation>
    </message>
    <message>
        <source>总层数：</source>
        <translation>Total:</translation>
    </message>
    <message>
        <source>总楼层</source>
        <translation>Floors</translation>
    </message>
    <message>
        <source>总楼层：</source>
        <translation>Floors:</translation>
    </message>
    <message>
        <source>手动配置层高模式</source>
        <translation>Configured heights</translation>
    </message>
    <message>
        <source>打开串口</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>按Esc取消波特率查询</source>
        <translation>Press Esc to cancel the baud rate search</translation>
    </message>
    <message>
        <source>接收</source>
        <translation>Replies</translation>
    </message>
    <message>
        <source>接收：</source>
        <translation>Recv:</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>文件为空</source>
        <translation>The file is empty</translation>
    </message>
    <message>
        <source>文件是UTF-16或UTF-32编码，请另存为UTF-8</source>
        <translation>The file is in UTF-16 or UTF-32; save it as UTF-8</translation>
    </message>
    <message>
        <source>文本文件</source>
        <translation>Text files</translation>
    </message>
    <message>
        <source>新ID应为01到F7的十六进制数</source>
        <translation>The new ID must be a hexadecimal number from 01 to F7</translation>
    </message>
    <message>
        <source>是否卡层</source>
        <translation>Stuck floor</translation>
    </message>
    <message>
        <source>是否配置层高</source>
        <translation>Set heights</translation>
    </message>
    <message>
        <source>显示层</source>
        <translation>Display floor</translation>
    </message>
    <message>
        <source>显示层：</source>
        <translation>Display floor:</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>最低层</source>
        <translation>Lowest floor</translation>
    </message>
    <message>
        <source>最低层应小于最高层</source>
        <translation>The lowest floor must be below the highest</translation>
    </message>
    <message>
        <source>最低层超界</source>
        <translation>The lowest floor is out of range</translation>
    </message>
    <message>
        <source>最低层：</source>
        <translation>Lowest:</translation>
    </message>
    <message>
        <source>最大</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>最小</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>最高层</source>
        <translation>Highest floor</translation>
    </message>
    <message>
        <source>最高层超界</source>
        <translation>The highest floor is out of range</translation>
    </message>
    <message>
        <source>最高层：</source>
        <translation>Highest:</translation>
    </message>
    <message>
        <source>有无0层</source>
        <translation>Has floor 0</translation>
    </message>
    <message>
        <source>未发现可用串口或被占用</source>
        <translation>No usable serial port found, or it is in use</translation>
    </message>
    <message>
        <source>极限检测</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>查询波特率失败，请查看硬件连接！</source>
        <translation>No baud rate found, check the connection!</translation>
    </message>
    <message>
        <source>查询设备ID </source>
        <translation>Query ID</translation>
    </message>
    <message>
        <source>检测模式配置成功</source>
        <translation>Detection mode set</translation>
    </message>
    <message>
        <source>楼层显示模式</source>
        <translation>Floor display mode</translation>
    </message>
    <message>
        <source>楼层显示模式配置成功</source>
        <translation>Floor display mode set</translation>
    </message>
    <message>
        <source>楼层校准完成</source>
        <translation>Floors calib.</translation>
    </message>
    <message>
        <source>楼层检测模式</source>
        <translation>Floor detection mode</translation>
    </message>
    <message>
        <source>楼层范围超限（允许范围：1-100）</source>
        <translation>Total floors out of range (allowed: 1-100)</translation>
    </message>
    <message>
        <source>楼层表</source>
        <translation>Floor table</translation>
    </message>
    <message>
        <source>楼层表.csv</source>
        <translation>floor table.csv</translation>
    </message>
    <message>
        <source>楼层表为空，请先生成序列</source>
        <translation>The floor table is empty; generate it first</translation>
    </message>
    <message>
        <source>楼层设置</source>
        <translation>Floor settings</translation>
    </message>
    <message>
        <source>楼层配置下载中，不能中断</source>
        <translation>The floor table is being sent and cannot be interrupted</translation>
    </message>
    <message>
        <source>模式选择</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>横滚角：</source>
        <translation>Roll:</translation>
    </message>
    <message>
        <source>没有楼层</source>
        <translation>No floors</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>波特率改为</source>
        <translation>New rate</translation>
    </message>
    <message>
        <source>波特率改为：</source>
        <translation>New rate:</translation>
    </message>
    <message>
        <source>波特率查询</source>
        <translation>Find rate</translation>
    </message>
    <message>
        <source>波特率查询已取消</source>
        <translation>Baud rate search cancelled</translation>
    </message>
    <message>
        <source>波特率：</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>物理层</source>
        <translation>Physical floor</translation>
    </message>
    <message>
        <source>物理层：</source>
        <translation>Physical:</translation>
    </message>
    <message>
        <source>物理层：(0-总层数-1)</source>
        <translation>Physical floor: (0 to total-1)</translation>
    </message>
    <message>
        <source>特殊功能使能</source>
        <translation>Detection</translation>
    </message>
    <message>
        <source>状态：</source>
        <translation>Motion:</translation>
    </message>
    <message>
        <source>生成序列</source>
        <translation>Generate</translation>
    </message>
    <message>
        <source>程序版本</source>
        <translation>Firmware</translation>
    </message>
    <message>
        <source>空行</source>
        <translation>Blank line</translation>
    </message>
    <message>
        <source>端口</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>端口：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>第二步（显示层）</source>
        <translation>step 2 (display floors)</translation>
    </message>
    <message>
        <source>第三步（层高）</source>
        <translation>step 3 (floor heights)</translation>
    </message>
    <message>
        <source>这是命名管道，没有程序向它写入</source>
        <translation>it is a named pipe that no program writes to</translation>
    </message>
    <message>
        <source>第一步：设置总楼层完成</source>
        <translation>Step 1: total floors set</translation>
    </message>
    <message>
        <source>自动索取</source>
        <translation>Auto read</translation>
    </message>
    <message>
        <source>自动识别层高模式</source>
        <translation>Automatic heights</translation>
    </message>
    <message>
        <source>行没有结束，文件不完整</source>
        <translation>The line has no end; the file is incomplete</translation>
    </message>
    <message>
        <source>触发极限</source>
        <translation>Limit reached</translation>
    </message>
    <message>
        <source>设备ID</source>
        <translation>Device ID</translation>
    </message>
    <message>
        <source>设备ID应为01到F7的十六进制数</source>
        <translation>The device ID must be a hexadecimal number from 01 to F7</translation>
    </message>
    <message>
        <source>设备ID：</source>
        <translation>Device ID:</translation>
    </message>
    <message>
        <source>设备楼层表.csv</source>
        <translation>device floor table.csv</translation>
    </message>
    <message>
        <source>设备楼层表与本地一致</source>
        <translation>The device floor table matches the floor table</translation>
    </message>
    <message>
        <source>设备配置信息</source>
        <translation>Device&apos;s floor table</translation>
    </message>
    <message>
        <source>设备配置信息为空，请先读取</source>
        <translation>The device&apos;s floor table is empty; read it first</translation>
    </message>
    <message>
        <source>设备配置信息：</source>
        <translation>Device&apos;s table:</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>设置ID </source>
        <translation>Set ID</translation>
    </message>
    <message>
        <source>设置总层数</source>
        <translation>Set total</translation>
    </message>
    <message>
        <source>设置总层数2</source>
        <translation>Set total 2</translation>
    </message>
    <message>
        <source>设置波特率</source>
        <translation>Set rate</translation>
    </message>
    <message>
        <source>请在列表选择</source>
        <translation>Selected row</translation>
    </message>
    <message>
        <source>请输入非0值</source>
        <translation>Please enter a value other than 0</translation>
    </message>
    <message>
        <source>请选择检测模式</source>
        <translation>Please choose a detection mode</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>读取层数超限（允许范围：0-255）</source>
        <translation>Floor count out of range (allowed: 0-255)</translation>
    </message>
    <message>
        <source>读取层高</source>
        <translation>Read heights</translation>
    </message>
    <message>
        <source>读取开关门、卡层、极限使能成功</source>
        <translation>Door, stuck-floor and limit detection read</translation>
    </message>
    <message>
        <source>读取当前状态成功</source>
        <translation>Status read</translation>
    </message>
    <message>
        <source>读取总层数成功</source>
        <translation>Total floors read</translation>
    </message>
    <message>
        <source>读取总楼层</source>
        <translation>Read floors</translation>
    </message>
    <message>
        <source>读取显示层</source>
        <translation>Read display</translation>
    </message>
    <message>
        <source>读取检测模式成功</source>
        <translation>Detection mode read</translation>
    </message>
    <message>
        <source>读取楼层显示模式成功</source>
        <translation>Floor display mode read</translation>
    </message>
    <message>
        <source>读取配置（总监测显示）</source>
        <translation>Read configuration (summary)</translation>
    </message>
    <message>
        <source>读取：</source>
        <translation>Sent:</translation>
    </message>
    <message>
        <source>输入信息不合法</source>
        <translation>Invalid input</translation>
    </message>
    <message>
        <source>输入错误</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>通信数据展示</source>
        <translation>Traffic log</translation>
    </message>
    <message>
        <source>通信日志.txt</source>
        <translation>traffic log.txt</translation>
    </message>
    <message>
        <source>速度：</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>震辐：</source>
        <translation>Vibration:</translation>
    </message>
    <message>
        <source>高度：m</source>
        <translation>Height: m</translation>
    </message>
    <message>
        <source>默认层高</source>
        <translation>Default height</translation>
    </message>
    <message>
        <source>默认层高：</source>
        <translation>Def. height:</translation>
    </message>
</context>
<context>
    <name>WindowAccessibleName</name>
    <message>
        <source>接收</source>
        <translation>Replies accepted</translation>
    </message>
    <message>
        <source>读取</source>
        <translation>Requests sent</translation>
    </message>
</context>
<context>
    <name>WindowColumnTitle</name>
    <message>
        <source>显示层</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>物理层</source>
        <translation>Phys.</translation>
    </message>
</context>
</TS>
