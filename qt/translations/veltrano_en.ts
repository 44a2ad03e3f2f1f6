<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Application</name>
    <message>
        <source>实时曲线窗口未能打开：%1</source>
        <translation>The live curves window could not open: %1</translation>
    </message>
</context>
<context>
    <name>ComposedText</name>
    <message>
        <source> 串口号:%1   状态:已开启  波特率:%2</source>
        <translation> Port: %1   State: open  Rate: %2</translation>
    </message>
    <message>
        <source> 串口号:%1  状态:关闭</source>
        <translation> Port: %1  State: closed</translation>
    </message>
    <message>
        <source>串口已断开（%1）</source>
        <translation>Port lost (%1)</translation>
    </message>
    <message>
        <source>无应答（地址%1，%2）</source>
        <translation>No reply (address %1, %2)</translation>
    </message>
    <message>
        <source>设备拒绝请求（功能码%1，异常码%2）</source>
        <translation>Request refused by the device (function %1, exception %2)</translation>
    </message>
    <message>
        <source>发送楼层配置中止：%1未发出，%2</source>
        <translation>Floor download stopped: %1 did not go out, %2</translation>
    </message>
    <message>
        <source>波特率 = (%1)，查询成功！</source>
        <translation>Baud rate = (%1), found!</translation>
    </message>
    <message>
        <source>文件未能保存：%1</source>
        <translation>The file was not saved: %1</translation>
    </message>
    <message>
        <source>文件未能读取：%1</source>
        <translation>The file could not be read: %1</translation>
    </message>
    <message>
        <source>物理层超出范围（允许范围：0-%1）</source>
        <translation>Physical floor out of range (allowed: 0-%1)</translation>
    </message>
    <message>
        <source>物理层%1：%2“%3”不是整数</source>
        <translation>Physical floor %1: %2 “%3” is not an integer</translation>
    </message>
    <message>
        <source>物理层%1：%2“%3”超出范围（%4到%5）</source>
        <translation>Physical floor %1: %2 “%3” is out of range (%4 to %5)</translation>
    </message>
    <message>
        <source>物理层%1：%2为空</source>
        <translation>Physical floor %1: %2 is empty</translation>
    </message>
    <message>
        <source>楼层序列只有%1层，少于总层数%2，请先生成序列</source>
        <translation>The floor table has only %1 floors, fewer than the total of %2; generate the table first</translation>
    </message>
    <message>
        <source>第%1行：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>文件大于%1 MB，未读取</source>
        <translation>The file is larger than %1 MB and was not read</translation>
    </message>
    <message>
        <source>表头应为%1</source>
        <translation>The header must be %1</translation>
    </message>
    <message>
        <source>应有3个字段，实有%1个</source>
        <translation>3 fields expected, %1 found</translation>
    </message>
    <message>
        <source>%1不是整数</source>
        <translation>%1 is not an integer</translation>
    </message>
    <message>
        <source>%1超出范围（%2到%3）</source>
        <translation>%1 is out of range (%2 to %3)</translation>
    </message>
    <message>
        <source>%1应为%2</source>
        <translation>%1 must be %2</translation>
    </message>
    <message>
        <source>楼层超过%1层，不能存为楼层表</source>
        <translation>More than %1 floors cannot be saved as a floor table</translation>
    </message>
    <message>
        <source>楼层超过%1层</source>
        <translation>More than %1 floors</translation>
    </message>
    <message>
        <source>设备楼层表有%1处不同</source>
        <translation>The device floor table differs in %1 places</translation>
    </message>
</context>
<context>
    <name>ControlWidgets</name>
    <message>
        <source>数值已过时：设备无应答</source>
        <translation>Value out of date: the device does not answer</translation>
    </message>
</context>
<context>
    <name>QtDialogs</name>
    <message>
        <source>所有文件</source>
        <translation>All files</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
</context>
<context>
    <name>veltrano::CurveChart</name>
    <message>
        <source>%.0f层</source>
        <translation>%.0f</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
</context>
<context>
    <name>veltrano::CurvesOpener</name>
    <message>
        <source>实时曲线…</source>
        <translation>Live curves…</translation>
    </message>
</context>
<context>
    <name>veltrano::CurvesWindow</name>
    <message>
        <source>实时曲线</source>
        <translation>Live curves</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Notice</translation>
    </message>
    <message>
        <source>1分钟</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>10分钟</source>
        <translation>10 minutes</translation>
    </message>
    <message>
        <source>1小时</source>
        <translation>1 hour</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>范围：</source>
        <translation>Range:</translation>
    </message>
    <message>
        <source>范围</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>全部数据</source>
        <translation>All data</translation>
    </message>
    <message>
        <source>曲线</source>
        <translation>Curves</translation>
    </message>
    <message>
        <source>最新数据</source>
        <translation>Latest sample</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Follow</translation>
    </message>
    <message>
        <source>导出CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>导出图片…</source>
        <translation>Export picture…</translation>
    </message>
    <message>
        <source>清除</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>是</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>no</translation>
    </message>
    <message>
        <source>时间：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>导出CSV</source>
        <translation>Export CSV</translation>
    </message>
    <message>
        <source>导出失败：%1</source>
        <translation>Export failed: %1</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export picture</translation>
    </message>
    <message>
        <source>清除全部 %1 条数据？</source>
        <translation>Clear all %1 samples?</translation>
    </message>
    <message>
        <source>位置</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>高度 (m)</source>
        <translation>Height (m)</translation>
    </message>
    <message>
        <source>楼层</source>
        <translation>Floor</translation>
    </message>
    <message>
        <source>当前楼层</source>
        <translation>Current floor</translation>
    </message>
    <message>
        <source>运动</source>
        <translation>Motion</translation>
    </message>
    <message>
        <source>速度 (m/s)</source>
        <translation>Speed (m/s)</translation>
    </message>
    <message>
        <source>加速度 (m/s²)</source>
        <translation>Acceleration (m/s²)</translation>
    </message>
    <message>
        <source>X加速度</source>
        <translation>X acceleration</translation>
    </message>
    <message>
        <source>Y加速度</source>
        <translation>Y acceleration</translation>
    </message>
    <message>
        <source>Z加速度</source>
        <translation>Z acceleration</translation>
    </message>
    <message>
        <source>震辐与角度</source>
        <translation>Vibration and angles</translation>
    </message>
    <message>
        <source>震辐</source>
        <translation>Vibration</translation>
    </message>
    <message>
        <source>角度 (°)</source>
        <translation>Angle (°)</translation>
    </message>
    <message>
        <source>俯仰角</source>
        <translation>Pitch</translation>
    </message>
    <message>
        <source>横滚角</source>
        <translation>Roll</translation>
    </message>
</context>
<context>
    <name>veltrano::GridView</name>
    <message>
        <source>与楼层表不同</source>
        <translation>Differs from the floor table</translation>
    </message>
</context>
<context>
    <name>veltrano::LogView</name>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>显示时间</source>
        <translation>Show times</translation>
    </message>
</context>
<context>
    <name>veltrano::ProgressView</name>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
</context>
</TS>
